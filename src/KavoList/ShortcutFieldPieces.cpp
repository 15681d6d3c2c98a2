#include "KavoList/ShortcutFieldPieces.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Symbols.h"

#include <QLabel>

QLabel* makeShortcutGlyph(QWidget* parent)
{
    auto* glyph = new QLabel(parent);
    glyph->setPixmap(Platform::symbolPixmap(QStringLiteral("keyboard"), QSize(12, 12),
                                            PanelDecoration::secondaryLabel(parent)));
    return glyph;
}

QLabel* makeShortcutConflictLabel(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("Also used by another item"), parent);
    QFont small = PanelDecoration::captionFont();
    small.setPointSizeF(small.pointSizeF() * 0.92);
    label->setFont(small);
    QPalette orange = label->palette();
    orange.setColor(QPalette::WindowText, QColor(255, 149, 0));
    label->setPalette(orange);
    return label;
}
