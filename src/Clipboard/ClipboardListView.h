#pragma once

#include "Clipboard/ClipItem.h"
#include "Clipboard/DeferredRebuild.h"
#include "ClipboardHistoryKit/ClipValues.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ClipboardModel;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QVBoxLayout;

// `ClipRow`: one history item in the clipboard list: a pin for a pinned item, a thumbnail for
// an image, the title and its age ("Not synced" when it is over the sync limit). A click
// chooses it; the context menu pins, copies or deletes it.
class ClipRow final : public QWidget {
    Q_OBJECT
public:
    // The title of an item: its text on one line (at most 120 characters), "Image" or "GIF".
    static QString title(const ClipItem& item);
    // Larger than the sync limit: more than `maxSyncMB` decimal megabytes.
    static bool isOverSyncLimit(const ClipItem& item, qint64 maxSyncMB);

    ClipRow(ClipItemPtr item, ClipboardModel& model,
            std::function<void(const ClipItemPtr&, bool paste)> choose, QWidget* parent = nullptr);
    const ClipItemPtr& item() const { return item_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* notSyncedLabel() const { return notSynced_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ClipItemPtr item_;
    ClipboardModel& model_;
    std::function<void(const ClipItemPtr&, bool paste)> choose_;
    QLabel* title_ = nullptr;
    QLabel* notSynced_ = nullptr;
};

// `ClipboardListView`: the content of the clipboard list panel of the builds with one icon per
// tool: the All / Pinned filter, the history newest first, and a footer with the count and
// the Clear History, Settings and Close buttons. It acts through the model and the functions
// it is given (hide the panel, open the settings page, paste at the cursor). Main thread only.
class ClipboardListView final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> hide;
        std::function<void()> openSettings;
        // Hands the keyboard back to the app the user was typing in and pastes there.
        std::function<void()> pasteAtCursor;
        std::function<bool()> showUsageHints;
    };

    static QList<ClipItemPtr> visible(const QList<ClipItemPtr>& items, ClipFilter filter);
    static QString countText(int count);
    struct EmptyState {
        QString title;
        QString symbol;
        QString description;
    };
    static EmptyState emptyState(ClipFilter filter);

    ClipboardListView(ClipboardModel& model, Actions actions, QWidget* parent = nullptr);

    // Copies the item back, hides the panel and, when allowed and automatic paste is on,
    // pastes it.
    void selectForPaste(const ClipItemPtr& item, bool autoPaste);
    void openSettingsEverywhere();

    const QList<ClipRow*>& rows() const { return rows_; }
    QLabel* emptyTitle() const { return emptyTitle_; }
    QLabel* emptyDescription() const { return emptyDescription_; }
    QLabel* countLabel() const { return count_; }
    QAbstractButton* filterButton(ClipFilter filter) const;
    // Rebuilds at once (changes otherwise rebuild on the next turn).
    void refreshNow();

private:
    void refresh();

    ClipboardModel& model_;
    Actions actions_;
    QButtonGroup* filters_ = nullptr;
    QWidget* listHolder_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QList<ClipRow*> rows_;
    QPointer<QWidget> body_;
    QPointer<QLabel> emptyTitle_;
    QPointer<QLabel> emptyDescription_;
    QLabel* count_ = nullptr;
    DeferredRebuild rebuild_{*this, [this] { refreshNow(); }};
};
