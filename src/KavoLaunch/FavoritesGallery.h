#pragma once

#include "Files/FileEntry.h"
#include "KavoLaunch/LaunchFavorites.h"
#include "KavoLaunch/ShownParts.h"
#include "MyFilesSyncKit/MyFilesSyncedRecord.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class FloatingCarousel;
class FloatingCollectionLayout;
class FloatingLaunchState;

// `FavoritesGallery`: My Files & Folders while no folder is browsed: a strip of the shown
// favourites (file cards, missing cards), then the favourites of the user's other computers
// that this one reaches, closed by the Add card. Files dropped on the strip become favourites.
class FavoritesGallery final : public QWidget {
    Q_OBJECT
public:
    FavoritesGallery(bool horizontal, FloatingLaunchState& state, FloatingCollectionLayout* layout,
                     QWidget* parent = nullptr);
    FloatingCarousel* carousel() const { return strip_; }

    // What the strip shows, worked out afresh at every change.
    struct Card {
        enum class Kind { local, missing, remote, add } kind = Kind::add;
        QString id;
        std::optional<FileEntry> entry;
        FavoriteItem item;
        MyFilesSyncedRecord record;
    };
    QList<Card> cards() const { return cards_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refresh();
    // The cards in strip order, and the found files among them (the Quick Look list).
    void workOutCards();
    QWidget* make(int index);
    bool horizontal_;
    FloatingLaunchState& state_;
    QPointer<FloatingCollectionLayout> layout_;
    ShownParts parts_;
    FloatingCarousel* strip_ = nullptr;
    QList<Card> cards_;
    QList<FileEntry> files_;
};
