#include "KavoDock/CardFacePieces.h"

#include "KavoDock/CardFaceBackdrop.h"
#include "Platform/Symbols.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace CardFacePieces {

QLabel* textCard(const QString& text, QWidget* parent)
{
    auto* label = new CardFaceBackdrop(CardFaceBackdrop::Shape::textCard, parent);
    QFont f = label->font();
    f.setPixelSize(10);
    label->setFont(f);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setContentsMargins(8, 8, 8, 8);
    label->setText(text.left(400).split(u'\n').mid(0, 5).join(u'\n'));
    return label;
}

QLabel* faceNameLine(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Names come from other computers' records: never read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(11);
    f.setWeight(QFont::Medium);
    label->setFont(f);
    label->setAlignment(Qt::AlignHCenter);
    label->setFixedWidth(previewSize.width());
    label->setText(QFontMetrics(f).elidedText(name, Qt::ElideMiddle, previewSize.width()));
    return label;
}

QPixmap placeholderPixmap(const QString& symbol, const QWidget* widget)
{
    return Platform::symbolPixmap(symbol, QSize(30, 30),
                                  widget->palette().color(QPalette::PlaceholderText),
                                  widget->devicePixelRatioF());
}

QVBoxLayout* faceColumn(QWidget* face)
{
    face->setFixedSize(faceSize);
    face->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(9, 12, 9, 12);
    column->setSpacing(6);
    return column;
}

} // namespace CardFacePieces
