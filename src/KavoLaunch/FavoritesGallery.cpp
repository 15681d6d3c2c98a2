#include "KavoLaunch/FavoritesGallery.h"

#include "Files/FileCard.h"
#include "Files/FileClassifier.h"
#include "Files/FolderIndex.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "KavoLaunch/AddCard.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchCards.h"
#include "KavoLaunch/MissingCard.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

FavoritesGallery::FavoritesGallery(bool horizontal, FloatingLaunchState& state,
                                   FloatingCollectionLayout* layout, QWidget* parent)
    : QWidget(parent), horizontal_(horizontal), state_(state), layout_(layout), parts_(this)
{
    setAcceptDrops(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    refresh();
    connect(&state_.favorites(), &LaunchFavorites::itemsChanged, this, &FavoritesGallery::refresh);
    connect(&state_.favorites(), &LaunchFavorites::remoteEntriesChanged, this,
            &FavoritesGallery::refresh);
    connect(&state_, &FloatingLaunchState::changed, this, [this] {
        if (strip_)
            strip_->setResetToken(state_.scrollRequest());
    });
}

void FavoritesGallery::workOutCards()
{
    static const FileClassifier classifier(
        QSet<FileCategory>(FileSource::everything().begin(), FileSource::everything().end()),
        FileClassifier::defaultScreenshotPrefixes());
    auto& favorites = state_.favorites();
    cards_.clear();
    files_.clear();
    const QList<FavoriteItem> items = favorites.items();
    for (const FavoriteItem& item : items) {
        if (!favorites.isShown(item))
            continue;
        Card card;
        card.id = item.path;
        card.item = item;
        if (const auto url = favorites.resolve(item))
            card.entry = FolderIndex::entry(QUrl::fromLocalFile(*url), classifier);
        card.kind = card.entry ? Card::Kind::local : Card::Kind::missing;
        if (card.entry)
            files_.append(*card.entry);
        cards_.append(card);
    }
    for (const auto& remote : favorites.remoteEntries()) {
        const auto entry = FolderIndex::entry(QUrl::fromLocalFile(remote.url), classifier);
        if (!entry)
            continue;
        Card card;
        card.kind = Card::Kind::remote;
        card.id = QStringLiteral("remote.") + MyFilesSyncedRecord::idText(remote.record.id);
        card.entry = entry;
        card.record = remote.record;
        files_.append(*entry);
        cards_.append(card);
    }
    Card add;
    add.id = QStringLiteral("add");
    cards_.append(add);
}

void FavoritesGallery::refresh()
{
    workOutCards();
    QStringList ids;
    for (const Card& card : cards_)
        ids << card.id;
    // One strip for the gallery's life; every change builds its cards again, since positions,
    // the Quick Look list and the Add card's title follow the whole list.
    parts_.show(
        QStringLiteral("strip"),
        [this, &ids] {
            strip_ = new FloatingCarousel(
                ids, QSizeF(LaunchCards::fileCardSize), horizontal_, state_.scrollRequest(),
                LaunchCards::testPrefix, QStringLiteral("Earlier"), QStringLiteral("Later"),
                [this](int i) { return make(i); }, layout_, this);
            return QList<QWidget*>{strip_};
        },
        [this, &ids](const QList<QWidget*>&) {
            strip_->setIds({});
            strip_->setIds(ids);
        });
}

QWidget* FavoritesGallery::make(int i)
{
    if (i < 0 || i >= cards_.size())
        return nullptr;
    const Card card = cards_[i];
    auto* favorites = &state_.favorites();
    switch (card.kind) {
    case Card::Kind::missing:
        return new MissingCard(card.item, state_);
    case Card::Kind::add: {
        const bool any = cards_.size() > 1;
        return new AddCard(any ? QStringLiteral("Add Files or Folders")
                               : QStringLiteral("Add favourite files and folders"),
                           QStringLiteral("plus"), LaunchCards::fileCardSize, [favorites] {
                               const auto chosen = LaunchFavorites::openPanel(false);
                               if (!chosen.isEmpty())
                                   favorites->addItems(chosen);
                           });
    }
    case Card::Kind::local:
    case Card::Kind::remote:
        break;
    }
    const bool remote = card.kind == Card::Kind::remote;
    const int index = std::max<int>(0, int(files_.indexOf(*card.entry)));
    const bool byKind = remote ? card.record.browseByKind.value_or(false) : card.item.browseByKind;
    std::function<void()> removal;
    if (remote)
        removal = [favorites, record = card.record] {
            QMetaObject::invokeMethod(
                favorites, [favorites, record] { favorites->removeRemote(record); },
                Qt::QueuedConnection);
        };
    else
        removal = [favorites, path = card.item.path] {
            QMetaObject::invokeMethod(
                favorites, [favorites, path] { favorites->removeItem(path); },
                Qt::QueuedConnection);
        };
    FloatingLaunchState* state = &state_;
    return new FileCard(
        *card.entry, files_, index, LaunchCards::testPrefix, FloatingToolID::kavoLaunch,
        [state, byKind, remote](const FileEntry& entry) {
            LaunchCards::open(*state, entry, byKind, remote);
        },
        std::nullopt,
        CardAction{QStringLiteral("Remove from My Files & Folders"), QStringLiteral("minus"),
                   removal});
}

void FavoritesGallery::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FavoritesGallery::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    const QStringList paths = LaunchCards::droppedPaths(event->mimeData());
    auto* favorites = &state_.favorites();
    QMetaObject::invokeMethod(
        favorites, [favorites, paths] { favorites->addItems(paths); }, Qt::QueuedConnection);
}
