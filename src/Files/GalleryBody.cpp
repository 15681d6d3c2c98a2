#include "Files/GalleryBody.h"

#include "Files/FileCard.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/Pieces/MessageCard.h"
#include "Floating/Pieces/PermissionCard.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"

#include <QBoxLayout>
#include <QDate>
#include <QLabel>

namespace {

const QString stripTestPrefix = QStringLiteral("desktop");

} // namespace

QString GalleryBody::emptyTitle(FileCategory category)
{
    return QStringLiteral("No ") + FileCategories::title(category) +
           QStringLiteral(" on the Desktop");
}

QString GalleryBody::unnamableNote(int count)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return QStringLiteral("1 file with a name that can't be shown is not listed");
    return QStringLiteral("%1 files with names that can't be shown are not listed").arg(count);
}

GalleryBody::GalleryBody(FileCategory category, bool horizontal, FloatingDesktopState& state,
                         FloatingCollectionLayout* layout, QWidget* parent)
    : QWidget(parent), category_(category), horizontal_(horizontal), state_(state), layout_(layout)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Such a file's kind is never read, so it is counted where any file may be: Documents.
    if (category_ == FileCategory::documents) {
        // On a small surface of its own, as Capture's notes are: the panel around the cards is
        // clear, and the desktop behind it may be any colour.
        note_ = LookHelpers::secondaryLabel(QString(), this, LookHelpers::Lines::one);
        note_->setObjectName(QStringLiteral("desktop.unnamable"));
        note_->setFont(PanelDecoration::captionFont());
        note_->setContentsMargins(8, 3, 8, 3);
        PanelDecoration::surface(note_, FloatingSurfaces::desktopCaptureLabel);
        note_->hide();
        box->addWidget(note_, 0, Qt::AlignHCenter);
    }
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
    if (note_) {
        const QString text =
            unnamableNote(index.status() == FolderIndex::Status::ready ? index.unnamable() : 0);
        if (text != note_->text()) {
            note_->setText(text);
            note_->setVisible(!text.isEmpty());
            updateGeometry();
        }
    }
    const Content next = index.content(index.count(category_) > 0);
    if (next == Content::cards && shown_ && content_ == Content::cards) {
        auto* strip = static_cast<FloatingCarousel*>(shown_);
        // Each opening and every other change of the tool lands here. The cards are given
        // their files again only when the category's files changed (the index hands over
        // the same list while nothing did, so asking is cheap), or when the day did: their
        // captions show today's files by the time, older ones by the date.
        const QDate today = Platform::clock().now().toLocalTime().date();
        if (auto entries = index.entries(category_); entries != entries_ || today != cardsDay_) {
            entries_ = std::move(entries);
            cardsDay_ = today;
            strip->setIds(index.ids(category_));
        }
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
    // Above the note, which stays last.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, shown_);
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
    cardsDay_ = Platform::clock().now().toLocalTime().date();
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
