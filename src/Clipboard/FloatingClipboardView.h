#pragma once

#include "Clipboard/ClipCards.h"
#include "Clipboard/ClipItem.h"
#include "Clipboard/ClipSearchIndex.h"
#include "Clipboard/CollectionListPieces.h"
#include "Clipboard/DeferredRebuild.h"
#include "ClipboardHistoryKit/ClipValues.h"
#include "Floating/Pieces/ListCategoryCapsules.h"
#include "KavoListKit/KavoListCategory.h"

#include "Floating/Pieces/FloatingSearchField.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class ClipboardModel;
class FloatingClipboardState;
class QThread;
class QVBoxLayout;

// What the floating clipboard gets from the floors above it: the paste at the cursor, the
// save to Kavo List, the quick-paste labels and the privacy gate of its card. Each may be
// missing; the view then copies instead of pasting, saves nothing, shows no labels and needs
// no unlock.
struct FloatingClipboardServices {
    // Writes the item, pastes it where the user was typing and puts the clipboard back.
    std::function<void(const ClipItemPtr&)> paste;
    // True when a new snippet was stored, false when an equal one existed.
    std::function<bool(const ClipItemPtr&)> saveToKavoList;
    // The label of each item of the whole history, by uuid.
    std::function<QHash<QUuid, QuickPasteLabel>(const QList<ClipItemPtr>&)> quickPasteLabels;
    // Calls `changed` (in `receiver`'s life) whenever the shortcuts behind the labels change.
    std::function<void(QObject* receiver, std::function<void()> changed)> watchShortcuts;
    // Wraps the card's content (built by `build` once the gate opens) in the lock gate.
    std::function<QWidget*(std::function<QWidget*()> build, QWidget* parent)> gate;
    // Whether the app may synthesize keys into other apps.
    std::function<bool()> isTrusted;
};

// The clipboard tab of the collection window: the tab switch and controls, then a card with
// the search field, the kind capsules, the history as cards newest first and the footer, and a
// short message above it after each action. Up and Down in the search field move a selection
// through the cards, Return uses the selected one. The rules (filter, counts, selection steps,
// texts) are static so that they are checked without a window. Main thread only.
class FloatingClipboardView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 400;
    static constexpr int focusDelayMilliseconds = 60;
    // How long the quick-paste labels wait for another program's copy to be read.
    static constexpr int clipboardReadMilliseconds = 2000;

    static KavoListCategory category(ClipKind kind);
    // The shown items: the category's, then those whose text holds the trimmed search. The
    // window finds the same through its index; this is the plain reading of the rule.
    static QList<ClipItemPtr> filtered(const QList<ClipItemPtr>& items, KavoListCategory category,
                                       const QString& search);
    static QList<ClipItemPtr> filtered(const QList<ClipItemPtr>& items, KavoListCategory category,
                                       const ClipSearch::Query& query);
    // "all" counts the whole history; a category without items has no entry.
    static ListCategoryCapsules::Counts counts(const QList<ClipItemPtr>& items);
    // The same from the number of records of each kind.
    static ListCategoryCapsules::Counts countsOfKinds(const QMap<ClipKind, qsizetype>& kinds);
    static QString searchPrompt(KavoListCategory category);
    static QString footerText(int count, ClipboardHistoryLimit limit);
    static QString emptyText(bool historyEmpty)
    {
        return historyEmpty ? QStringLiteral("Nothing copied yet.") : QStringLiteral("No matches.");
    }

    FloatingClipboardView(ClipboardModel& model, FloatingClipboardState& state,
                          FloatingClipboardServices services, QWidget* parent = nullptr);

    QList<ClipItemPtr> shown() const { return filtered_.toList(); }
    // Whether a search now goes through the index (it is built over the history as it is).
    bool isIndexed() const;
    std::optional<int> selected() const { return selected_; }
    const std::optional<QString>& toast() const { return toast_->text(); }
    // The card column, null while the list is empty or locked.
    ClipList* list() const { return filtered_.isEmpty() ? nullptr : list_.data(); }
    QLabel* emptyLabel() const { return empty_; }
    QLabel* footerLabel() const { return footerLabel_; }
    // The line that tells that copies wait to be written; hidden while none does.
    QLabel* unsavedLabel() const { return unsaved_; }
    FloatingSearchField* searchField() const { return search_; }
    ListCategoryCapsules* capsules() const { return capsules_; }
    QWidget* card() const { return card_; }

    void use(const ClipItemPtr& item, bool paste);
    void save(const ClipItemPtr& item);
    void remove(const ClipItemPtr& item);
    void moveSelection(int step);
    void useSelection();
    void showMessage(const QString& text);
    // Puts the keyboard in the search field, as every opening of the window does.
    void focusSearch();
    // Rebuilds the cards and counts now (changes otherwise rebuild them on the next turn).
    void refreshNow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBody();
    void refresh();
    // Starts building the index when the history is not the one it holds.
    void updateIndex();
    // The history or the model's settings changed: the counts, the footer and the labels too.
    void historyChanged();
    // What the cards are picked from: the whole history, or while its older records are still
    // in the file and nothing narrows the list, the newest ones (the rest is asked for and
    // follows). A search or a kind waits for the whole history.
    const QList<ClipItemPtr>& shownHistory() const;
    ListCategoryCapsules::Counts historyCounts() const;
    void showCards();
    void showUnsaved();
    void showMisnamed();
    // Asks for the clipboard's content, then labels the cards by it.
    void readClipboardLabels();
    void updateLabels();
    void setSelected(std::optional<int> selected);

    ClipboardModel& model_;
    FloatingClipboardState& state_;
    FloatingClipboardServices services_;
    ClipRows filtered_;
    // Built off the main thread once the window shows, and again once the history changed:
    // until it holds the history, a search reads the records as it always did.
    ClipSearchIndex index_;
    QPointer<QThread> indexing_;
    // The last searches' results, newest last, while the history and the index stay as they
    // were: a key that adds to a search looks only through what it found, and Backspace finds
    // its results here. Places in the index's history once it holds the history, else items.
    struct FoundSearch {
        ClipSearch::Query query;
        KavoListCategory category;
        QList<int> places;
        QList<ClipItemPtr> items;
    };
    bool foundThroughIndex_ = false;
    bool foundCurrent_ = false;
    static constexpr int keptSearches = 12;
    QList<FoundSearch> found_;
    QTimer indexLater_;
    std::optional<int> selected_;
    CollectionToast* toast_ = nullptr;
    QWidget* card_ = nullptr;
    QPointer<FloatingSearchField> search_;
    QPointer<ListCategoryCapsules> capsules_;
    QPointer<QWidget> listHolder_;
    QPointer<ClipList> list_;
    QPointer<QLabel> empty_;
    QPointer<QLabel> footerLabel_;
    QPointer<QLabel> unsaved_;
    QPointer<QLabel> misnamed_;
    bool focusedOnFirstShow_ = false;
    QHash<QUuid, QuickPasteLabel> labels_;
    bool historyStale_ = true;
    bool labelsStale_ = true;
    bool readingLabels_ = false;
    DeferredRebuild rebuild_{*this, [this] { refreshNow(); }};
};
