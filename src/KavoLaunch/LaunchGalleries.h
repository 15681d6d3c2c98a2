#pragma once

// The galleries and bars of the KavoLaunch panel: the Fave Apps strip with its app cards, the
// My Files & Folders strip with file cards and missing cards, the folder and recents bars and
// galleries, and the Add card the two favourite strips end with. Each reads the launcher
// state and follows it; none keeps state of its own beyond hover and drop highlights.

#include "Files/FileEntry.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchFavorites.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>

class FloatingCarousel;
class FloatingCollectionLayout;
class QLabel;

namespace LaunchCards {
inline constexpr QSize appCardSize{128, 150};
inline constexpr QSize fileCardSize{172, 198};
// Opens a launcher file card: a folder is browsed inside the launcher, a file goes to the
// program mimeapps.list names for its type (started without a shell), else to the desktop's
// default opener. When that program's command line refuses the file (it would become shell
// code, or the program), nothing else is tried: the user hears and reads why. A favourite from
// another device that is a program (a desktop entry or an executable) is only shown in the file
// manager.
void open(FloatingLaunchState& state, const FileEntry& entry, bool byKind, bool fromPeer);
} // namespace LaunchCards

// `AddCard`: the dashed card that closes both favourite strips.
class AddCard final : public QAbstractButton {
    Q_OBJECT
public:
    AddCard(QString title, QString symbol, QSize size, std::function<void()> action,
            QWidget* parent = nullptr);
    // File URLs dropped on the card; none: the card takes no drops.
    void setDropHandler(std::function<void(const QStringList&)> handler);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString symbol_;
    QSize size_;
    bool hovering_ = false;
    std::function<void(const QStringList&)> drop_;
};

// `AppCard`: one Fave App: its icon and name, a running dot, remove and show buttons, a menu.
class AppCard final : public QWidget {
    Q_OBJECT
public:
    AppCard(FaveApp app, int index, int count, FloatingLaunchState& state,
            QWidget* parent = nullptr);
    const FaveApp& app() const { return app_; }
    bool exists() const;
    QString name() const;
    bool isRunning() const;
    // A click: launches an app that exists and closes the panel when close-after-use is on.
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void reveal() const;
    FaveApp app_;
    int index_;
    int count_;
    FloatingLaunchState& state_;
    QIcon icon_;
    bool hovering_ = false;
    bool targeted_ = false;
};

class AppsGallery final : public QWidget {
    Q_OBJECT
public:
    AppsGallery(bool horizontal, FloatingLaunchState& state, FloatingCollectionLayout* layout,
                QWidget* parent = nullptr);
    FloatingCarousel* carousel() const { return strip_; }

private:
    void refresh();
    QStringList ids() const;
    bool horizontal_;
    FloatingLaunchState& state_;
    QPointer<FloatingCollectionLayout> layout_;
    FloatingCarousel* strip_ = nullptr;
};

// `MissingCard`: a favourite that cannot be found, with its Remove button.
class MissingCard final : public QWidget {
    Q_OBJECT
public:
    MissingCard(FavoriteItem item, FloatingLaunchState& state, QWidget* parent = nullptr);
};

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
    QWidget* make(int index);
    bool horizontal_;
    FloatingLaunchState& state_;
    QPointer<FloatingCollectionLayout> layout_;
    FloatingCarousel* strip_ = nullptr;
    QList<Card> cards_;
    QList<FileEntry> files_;
};

// The bars follow the state themselves: a kind that comes or goes, a count, the chosen kind.
class FolderBar final : public QWidget {
    Q_OBJECT
public:
    FolderBar(FloatingLaunchState::Browse browse, bool horizontal, FloatingLaunchState& state,
              QWidget* parent = nullptr);

private:
    void refresh();
    FloatingLaunchState::Browse browse_;
    bool horizontal_;
    FloatingLaunchState& state_;
    QString shown_;
};

class FolderGallery final : public QWidget {
    Q_OBJECT
public:
    using Content = FolderIndex::Content;
    FolderGallery(FloatingLaunchState::Browse browse, bool horizontal, FloatingLaunchState& state,
                  FloatingCollectionLayout* layout, QWidget* parent = nullptr);
    Content content() const { return content_; }

private:
    void refresh();
    QList<FileEntry> shownEntries() const;
    FloatingLaunchState::Browse browse_;
    bool horizontal_;
    FloatingLaunchState& state_;
    QPointer<FloatingCollectionLayout> layout_;
    Content content_ = Content::reading;
    QWidget* shown_ = nullptr;
    QList<FileEntry> entries_;
};

class RecentsBar final : public QWidget {
    Q_OBJECT
public:
    RecentsBar(bool horizontal, FloatingLaunchState& state, QWidget* parent = nullptr);

private:
    void refresh();
    bool horizontal_;
    FloatingLaunchState& state_;
    QString shown_;
};

class RecentsGallery final : public QWidget {
    Q_OBJECT
public:
    enum class Content { searching, unavailable, empty, cards };
    RecentsGallery(bool horizontal, FloatingLaunchState& state, FloatingCollectionLayout* layout,
                   QWidget* parent = nullptr);
    Content content() const { return content_; }

private:
    void refresh();
    bool horizontal_;
    FloatingLaunchState& state_;
    QPointer<FloatingCollectionLayout> layout_;
    Content content_ = Content::searching;
    QWidget* shown_ = nullptr;
    QList<FileEntry> entries_;
};
