#include "Files/GalleryBody.h"

#include "Files/FileCard.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/Pieces/FloatingCollectionLayout.h"
#include "Floating/Pieces/MessageCard.h"
#include "Floating/Pieces/PermissionCard.h"

#include <QBoxLayout>

namespace {

const QString stripTestPrefix = QStringLiteral("desktop");

} // namespace

QString GalleryBody::emptyTitle(FileCategory category)
{
    return QStringLiteral("No ") + FileCategories::title(category) +
           QStringLiteral(" on the Desktop");
}

GalleryBody::GalleryBody(FileCategory category, bool horizontal, FloatingDesktopState& state,
                         FloatingCollectionLayout* layout, QWidget* parent)
    : QWidget(parent), category_(category), horizontal_(horizontal), state_(state), layout_(layout)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    connect(&state_, &FloatingDesktopState::changed, this, &GalleryBody::refresh);
    refresh();
}

FloatingCarousel* GalleryBody::carousel() const
{
    return content_ == Content::cards ? static_cast<FloatingCarousel*>(shown_) : nullptr;
}

void GalleryBody::refresh()
{
    const FolderIndex& index = state_.index();
    const Content next = index.content(index.count(category_) > 0);
    if (next == Content::cards && shown_ && content_ == Content::cards) {
        auto* strip = static_cast<FloatingCarousel*>(shown_);
        entries_ = index.entries(category_);
        strip->setIds(index.ids(category_));
        strip->setResetToken(resetToken());
        return;
    }
    if (next == content_ && shown_)
        return;
    show(next);
}

QVariant GalleryBody::resetToken() const
{
    return QStringLiteral("%1|%2")
        .arg(state_.scrollRequest())
        .arg(FileCategories::rawValue(category_));
}

void GalleryBody::show(Content content)
{
    // The old content may be the sender of what led here (a retry press): let it go later.
    if (shown_) {
        shown_->hide();
        layout()->removeWidget(shown_);
        shown_->deleteLater();
    }
    content_ = content;
    shown_ = make(content);
    layout()->addWidget(shown_);
    updateGeometry();
}

QWidget* GalleryBody::make(Content content)
{
    FolderIndex& index = state_.index();
    switch (content) {
    case Content::reading:
        return new MessageCard(QStringLiteral("hourglass"), QStringLiteral("Reading the Desktop…"),
                               std::nullopt, std::nullopt, {}, this);
    case Content::denied:
        return new PermissionCard(
            QStringLiteral("Desktop"), [&index] { index.rescan(); }, this);
    case Content::missing:
        return new MessageCard(QStringLiteral("questionmark.folder"),
                               QStringLiteral("No Desktop folder"),
                               index.source().folder.toLocalFile(), std::nullopt, {}, this);
    case Content::empty:
        return new MessageCard(
            FileCategories::symbol(category_), emptyTitle(category_),
            category_ == FileCategory::screenshots
                ? std::optional<QString>(QStringLiteral("Use Capture to take one."))
                : std::nullopt,
            std::nullopt, {}, this);
    case Content::cards:
        break;
    }
    entries_ = index.entries(category_);
    auto* strip = new FloatingCarousel(
        index.ids(category_), QSizeF(FileCard::cardSize), horizontal_, resetToken(),
        stripTestPrefix, QStringLiteral("Newer"), QStringLiteral("Older"),
        [this](int i) -> QWidget* {
            if (i < 0 || i >= entries_.size())
                return nullptr;
            return new FileCard(entries_.at(i), entries_, i, stripTestPrefix,
                                FloatingToolID::desktop);
        },
        layout_, this);
    strip->setCardUpdater([this](QWidget* card, int i) {
        if (auto* file = qobject_cast<FileCard*>(card); file && i < entries_.size())
            file->setEntry(entries_.at(i), entries_, i);
    });
    return strip;
}
