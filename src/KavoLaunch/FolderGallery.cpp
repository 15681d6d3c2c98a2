#include "KavoLaunch/FolderGallery.h"

#include "Files/FileCategory.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/Pieces/MessageCard.h"
#include "Floating/Pieces/PermissionCard.h"
#include "KavoLaunch/LaunchCards.h"

#include <QBoxLayout>
#include <QFileInfo>

FolderGallery::FolderGallery(FloatingLaunchState::Browse browse, bool horizontal,
                             FloatingLaunchState& state, FloatingCollectionLayout* layout,
                             QWidget* parent)
    : QWidget(parent), browse_(std::move(browse)), horizontal_(horizontal), state_(state),
      layout_(layout), parts_(this)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    connect(browse_.index.get(), &FolderIndex::changed, this, &FolderGallery::refresh);
    connect(&state_, &FloatingLaunchState::changed, this, &FolderGallery::refresh);
    refresh();
}

QList<FileEntry> FolderGallery::shownEntries() const
{
    if (!browse_.byKind)
        return browse_.index->entries();
    const auto kind = state_.shownKind(browse_);
    return kind ? browse_.index->entries(*kind) : QList<FileEntry>{};
}

void FolderGallery::refresh()
{
    content_ = browse_.index->content(!shownEntries().isEmpty());
    const auto shownKind = state_.shownKind(browse_);
    const auto token =
        QVariant(QStringLiteral("%1|%2")
                     .arg(state_.scrollRequest())
                     .arg(shownKind ? FileCategories::rawValue(*shownKind) : QString()));
    // Cards that stay cards keep their strip, which follows the new list.
    parts_.show(
        QString::number(int(content_)), [this, &token] { return QList{make(content_, token)}; },
        [this, &token](const QList<QWidget*>& parts) {
            if (content_ != Content::cards || parts.isEmpty())
                return;
            entries_ = shownEntries();
            LaunchCards::showAgain(parts.first(), entries_, token);
        });
}

QWidget* FolderGallery::make(Content content, const QVariant& token)
{
    const QString name = QFileInfo(browse_.url).fileName();
    switch (content) {
    case Content::reading:
        return new MessageCard(QStringLiteral("hourglass"),
                               QStringLiteral("Reading ") + name + QStringLiteral("…"));
    case Content::denied: {
        auto index = browse_.index;
        return new PermissionCard(name, [index] { index->rescan(); });
    }
    case Content::missing:
        return new MessageCard(QStringLiteral("questionmark.folder"),
                               name + QStringLiteral(" isn't there any more"), browse_.url);
    case Content::empty:
        return new MessageCard(QStringLiteral("folder"), QStringLiteral("Nothing in ") + name,
                               browse_.byKind ? std::optional<QString>(QStringLiteral(
                                                    "No files of the kinds Kavo Launch shows."))
                                              : std::nullopt);
    case Content::cards:
        break;
    }
    entries_ = shownEntries();
    FloatingLaunchState* state = &state_;
    return LaunchCards::fileStrip(
        entries_, horizontal_, token,
        [state](const FileEntry& entry) {
            if (entry.category == FileCategory::folders)
                QMetaObject::invokeMethod(
                    state, [state, path = entry.path()] { state->browse(path, false); },
                    Qt::QueuedConnection);
            else
                LaunchCards::open(*state, entry, false, false);
        },
        std::nullopt, layout_, this);
}
