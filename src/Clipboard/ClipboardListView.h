#pragma once

#include "Clipboard/ClipItem.h"
#include "Clipboard/DeferredRebuild.h"
#include "ClipboardHistoryKit/ClipValues.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class ClipboardModel;
namespace Platform {
class AttributedText;
}
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QVBoxLayout;
class RichTextPreview;

// `ClipRow`: one history item in the clipboard list: a pin for a pinned item, a thumbnail for
// an image, the title and its age ("Not synced" when it is over the sync limit). A rich-text
// item is titled with its own styled text where it reads, else with its plain text beside the
// text-format symbol. A click chooses it; the context menu pins, copies or deletes it.
class ClipRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int titleLimit = 120;
    static constexpr int textTitleLines = 3;
    static constexpr int richTitleLines = 4;
    static constexpr int plainRichTitleLines = 2;
    // A rich copy up to this size is read for the title as the row is made; a larger one is
    // titled with its plain text until a worker has read it.
    static constexpr qsizetype readAtOnceBytes = 8 * 1024;
    static constexpr int thumbnailSide = 28;
    // Thumbnails are decoded at twice their side in points, sharp on a dense screen.
    static constexpr int thumbnailPixels = 2 * thumbnailSide;
    // The title of an item: its text on one line (at most 120 characters), "Image" or "GIF".
    static QString title(const ClipItem& item);
    // The start of a text a row shows (a copy of megabytes costs no more to show than its
    // start), never splitting a character; a cut text ends in "…".
    static QString shownText(const QString& text);
    // Larger than the sync limit: more than `maxSyncMB` decimal megabytes.
    static bool isOverSyncLimit(const ClipItem& item, qint64 maxSyncMB);

    ClipRow(ClipItemPtr item, ClipboardModel& model,
            std::function<void(const ClipItemPtr&, bool paste)> choose, QWidget* parent = nullptr);
    const ClipItemPtr& item() const { return item_; }
    // The plain title; null when the rich title shows instead.
    QLabel* titleLabel() const { return title_; }
    RichTextPreview* richTitle() const { return richTitle_; }
    QLabel* thumbnail() const { return thumbnail_; }
    QLabel* notSyncedLabel() const { return notSynced_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* makeTitle();
    QWidget* plainTitle();
    QWidget* styledTitle(const Platform::AttributedText& preview);
    void showStyledTitle(const Platform::AttributedText& preview);

    ClipItemPtr item_;
    ClipboardModel& model_;
    std::function<void(const ClipItemPtr&, bool paste)> choose_;
    QLabel* title_ = nullptr;
    RichTextPreview* richTitle_ = nullptr;
    // What shows as the title (the label, its holder or the rich title), and its column.
    QWidget* titleWidget_ = nullptr;
    class QVBoxLayout* column_ = nullptr;
    QLabel* thumbnail_ = nullptr;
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
    // How long the notice of a copy that was not kept stays.
    static constexpr int noticeMilliseconds = 6000;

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
    // The notice of a copy that was not kept (too large, or not saved), shown above the footer
    // once, when it happens while the panel shows or when the panel shows next.
    QLabel* noticeLabel() const { return notice_; }
    QLabel* unsavedLabel() const { return unsaved_; }
    QAbstractButton* filterButton(ClipFilter filter) const;
    // Rebuilds at once (changes otherwise rebuild on the next turn while the view is shown,
    // or when it is shown next).
    void refreshNow();
    // Rebuilds since the view was made, the first one included.
    int rebuilds() const { return rebuilds_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void refreshIfShown();
    void showDropNotice();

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
    QLabel* notice_ = nullptr;
    QLabel* unsaved_ = nullptr;
    QTimer noticeTimer_;
    int rebuilds_ = 0;
    // Changes that came while the view was hidden: the rows are rebuilt when it shows.
    bool stale_ = false;
    DeferredRebuild rebuild_{*this, [this] { refreshIfShown(); }};
};
