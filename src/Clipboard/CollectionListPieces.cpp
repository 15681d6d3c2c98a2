#include "Clipboard/CollectionListPieces.h"

#include "Floating/Panels/FloatingSurface.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace CollectionSelection {

std::optional<int> move(std::optional<int> selected, int step, int count)
{
    if (count < 1)
        return selected;
    return std::clamp(selected.value_or(-1) + step, 0, count - 1);
}

} // namespace CollectionSelection

CollectionToast::CollectionToast(QWidget& parent)
    : QObject(&parent), parent_(parent), label_(new QLabel(&parent))
{
    QFont font = label_->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    font.setWeight(QFont::DemiBold);
    label_->setFont(font);
    label_->setContentsMargins(12, 6, 12, 6);
    floatingSurface(label_, 12, 0.6);
    label_->hide();
}

void CollectionToast::show(const QString& text)
{
    text_ = text;
    label_->setText(text);
    label_->adjustSize();
    label_->show();
    label_->raise();
    place();
    // A newer message replaces this one at once; this timer then finds another text.
    QTimer::singleShot(milliseconds, this, [this, text] {
        if (text_ == text) {
            text_.reset();
            label_->hide();
        }
    });
}

void CollectionToast::place()
{
    if (label_->isVisible())
        label_->move((parent_.width() - label_->width()) / 2, 0);
}
