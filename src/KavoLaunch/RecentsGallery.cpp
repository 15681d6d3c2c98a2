#include "KavoLaunch/RecentsGallery.h"

#include "Files/FileCategory.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/Pieces/MessageCard.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchCards.h"
#include "KavoLaunch/RecentDocuments.h"

#include <QBoxLayout>

RecentsGallery::RecentsGallery(bool horizontal, FloatingLaunchState& state,
                               FloatingCollectionLayout* layout, QWidget* parent)
    : QWidget(parent), horizontal_(horizontal), state_(state), layout_(layout), parts_(this)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    connect(&state_, &FloatingLaunchState::changed, this, &RecentsGallery::refresh);
    refresh();
}

RecentsGallery::Content RecentsGallery::contentNow() const
{
    const RecentDocuments& recents = state_.recents();
    switch (recents.status()) {
    case RecentDocuments::Status::idle:
    case RecentDocuments::Status::searching:
        return Content::searching;
    case RecentDocuments::Status::unavailable:
        return Content::unavailable;
    case RecentDocuments::Status::ready:
        return recents.entries(state_.shownRecentKind()).isEmpty() ? Content::empty
                                                                   : Content::cards;
    }
    return Content::searching;
}

void RecentsGallery::refresh()
{
    const RecentDocuments& recents = state_.recents();
    const auto shownKind = state_.shownRecentKind();
    content_ = contentNow();
    const QVariant token = QStringLiteral("%1|%2|%3")
                               .arg(state_.scrollRequest())
                               .arg(shownKind ? FileCategories::rawValue(*shownKind) : QString(),
                                    RecentRanges::rawValue(recents.range()));
    // Cards that stay cards keep their strip, which follows the new list.
    parts_.show(
        QString::number(int(content_)), [this, &token] { return QList{make(content_, token)}; },
        [this, &token, &recents, shownKind](const QList<QWidget*>& parts) {
            if (content_ != Content::cards || parts.isEmpty())
                return;
            entries_ = recents.entries(shownKind);
            LaunchCards::showAgain(parts.first(), entries_, token);
        });
}

QWidget* RecentsGallery::make(Content content, const QVariant& token)
{
    const RecentDocuments& recents = state_.recents();
    const QString range = RecentRanges::title(recents.range()).toLower();
    switch (content) {
    case Content::searching:
        return new MessageCard(QStringLiteral("hourglass"),
                               QStringLiteral("Finding recent documents…"));
    case Content::unavailable:
        return new MessageCard(
            QStringLiteral("magnifyingglass"), QStringLiteral("Recent Documents isn't available"),
            QStringLiteral("Your desktop's list of recently opened files couldn't be read. "
                           "Recent Documents relies on that record of when files were opened."));
    case Content::empty:
        return new MessageCard(
            QStringLiteral("clock"), QStringLiteral("Nothing opened in the ") + range,
            QStringLiteral(
                "Kavo Launch shows what your desktop's list of recently opened files recorded as "
                "opened. Files that programs don't record can't appear. Choose a longer range in "
                "Settings."),
            QStringLiteral("Kavo Launch Settings"),
            [] { FloatingTools::openSettings(FloatingToolID::kavoLaunch); });
    case Content::cards:
        break;
    }
    entries_ = recents.entries(state_.shownRecentKind());
    FloatingLaunchState* state = &state_;
    return LaunchCards::fileStrip(
        entries_, horizontal_, token,
        [state](const FileEntry& entry) { LaunchCards::open(*state, entry, false, false); },
        QStringLiteral("Opened"), layout_, this);
}
