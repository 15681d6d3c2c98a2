#pragma once

// The Kavo List tab of the collection window: the tab switch and controls, then a card with the
// search field, the kind capsules, the snippets as cards newest first and the footer count, and
// a short message above it after each action. A click on a card pastes the snippet where the
// user was typing (or copies it without the permission to type); Up and Down in the search field
// move a selection, Return pastes it. The rules (shown list, counts, selection steps, texts)
// are static, so they are checked without a window. Main thread only.

#include "Clipboard/CollectionListPieces.h"
#include "Clipboard/DeferredRebuild.h"
#include "KavoList/FloatingKavoListState.h"
#include "KavoList/KavoItemList.h"
#include "KavoList/KavoListDraft.h"
#include "KavoList/KavoListNewItemEditor.h"
#include "KavoList/NewItemButton.h"
#include "KavoListKit/TextReplacement.h"

#include "Floating/Pieces/ListCategoryCapsules.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class FloatingSearchField;
class KavoListModel;
class QVBoxLayout;

struct FloatingKavoListServices {
    // Records a deletion for sync, before the item leaves the store.
    std::function<void(const QUuid&)> deleteSynced;
    // Whether the app may type into other apps.
    std::function<bool()> isTrusted;
    // The clipboard's close-after-paste setting.
    std::function<bool()> closeAfterPaste;
    // Puts the snippet on the clipboard for good (without the permission to paste); false
    // when it has nothing to put there.
    std::function<bool(const TextReplacement&)> copy;
};

class FloatingKavoListView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 400;
    static constexpr int focusDelayMilliseconds = 60;

    // The store's items newest first.
    static QList<TextReplacement> newestFirst(const QList<TextReplacement>& items);
    // "all" counts every item; a category without items has no entry.
    static ListCategoryCapsules::Counts counts(const QList<TextReplacement>& items);
    static QString searchPrompt(KavoListCategory category);
    // The count of items, less those that wait to be written (`waiting`), which it names.
    static QString footerText(int count, int waiting = 0, bool waitingForRoom = false);
    static QString emptyText(bool storeEmpty);

    FloatingKavoListView(KavoListModel& model, FloatingKavoListState& state,
                         FloatingKavoListServices services, QWidget* parent = nullptr);

    const QList<TextReplacement>& shown() const { return shown_; }
    std::optional<int> selected() const { return selected_; }
    const std::optional<QString>& toast() const { return toast_->text(); }
    FloatingSearchField* searchField() const { return search_; }
    QLabel* footerLabel() const { return footer_; }
    // Says how many peers' files the sync cannot read for their names; hidden when none.
    QLabel* misnamedLabel() const { return misnamed_; }
    QLabel* emptyLabel() const { return empty_; }
    ListCategoryCapsules* capsules() const { return capsules_; }
    QWidget* cardAt(int index) const;
    KavoItemList* list() const { return list_; }
    KavoListDraft& draft() { return draft_; }
    NewItemButton* newItemButton() const { return newItem_; }
    // Null in list mode.
    KavoListNewItemEditor* editor() const { return editor_; }

    void paste(const TextReplacement& item);
    void remove(const TextReplacement& item);
    void moveSelection(int step);
    void pasteSelection();
    // The header button: opens an empty editor; nothing while it is open.
    void openNewItem();
    // The editor's Save: stores the draft's item and closes the editor.
    void saveNewItem();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refresh();
    void refreshNow();
    void rebuildList();
    void showMessage(const QString& text);
    void applyMode();

    KavoListModel& model_;
    FloatingKavoListState& state_;
    FloatingKavoListServices services_;
    QList<TextReplacement> shown_;
    std::optional<int> selected_;
    CollectionToast* toast_ = nullptr;
    DeferredRebuild rebuild_{*this, [this] { refreshNow(); }};
    FloatingSearchField* search_ = nullptr;
    ListCategoryCapsules* capsules_ = nullptr;
    QWidget* card_ = nullptr;
    QWidget* listHolder_ = nullptr;
    QPointer<KavoItemList> list_;
    QPointer<QLabel> empty_;
    QLabel* footer_ = nullptr;
    QLabel* misnamed_ = nullptr;
    NewItemButton* newItem_ = nullptr;
    KavoListDraft draft_;
    QPointer<KavoListNewItemEditor> editor_;
    KavoItemList::States cardStates_;
};
