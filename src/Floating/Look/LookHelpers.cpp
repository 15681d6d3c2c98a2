#include "Floating/Look/LookHelpers.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QWidget>

namespace LookHelpers {

QFrame* divider(QWidget* parent, QFrame::Shadow shadow)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(shadow);
    return line;
}

void colour(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel* caption(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    return label;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent, Lines lines)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(lines == Lines::wrap);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

void empty(QLayout* layout, Removal removal)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            if (removal == Removal::now) {
                delete widget;
            } else {
                widget->hide();
                widget->deleteLater();
            }
        }
        delete item;
    }
}

} // namespace LookHelpers
