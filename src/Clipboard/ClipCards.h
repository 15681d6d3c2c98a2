#pragma once

// The card column of the floating clipboard: `ClipList` lays the cards out (a plain column
// while they fit, else a scroll view capped by the screen), `ClipCard` shows one history item
// with its preview and footer row. They hold no model: every action goes to the owner's
// functions. Main thread only.

#include "Clipboard/ClipItem.h"
#include "Clipboard/ClipboardStore.h"
#include "Clipboard/QuickPasteLabel.h"
#include "Platform/RichText.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CardButton;
class QLabel;
class QScrollArea;

namespace ClipCardTexts {
// The item's age as a short phrase ("now", "5 minutes ago", "yesterday", "3 weeks ago").
QString relativeDate(const QDateTime& date, const QDateTime& now);
// The uuid in its 36-character upper-case form.
QString uuidString(const QUuid& uuid);
QString kindSymbol(ClipKind kind);
// What assistive tools read first: the text, or "Image" / "GIF".
QString accessibilityText(const ClipItem& item);
} // namespace ClipCardTexts

// The face of every card in the collections window, clipboard and Kavo List alike: a faint
// fill, stronger under the pointer, and a hairline rim that turns to the accent when selected.
void paintCollectionCardFace(QWidget& card, bool hovering, bool selected, double cornerRadius);

struct ClipActions {
    std::function<void(const ClipItemPtr&, bool paste)> use;
    std::function<void(const ClipItemPtr&)> save;
    std::function<void(const ClipItemPtr&)> remove;
};

class ClipCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 10;
    static constexpr int rowSpacing = 6;
    static constexpr double cornerRadius = 14;
    static constexpr int maxTextLines = 8;
    // A rich copy up to this size is read for its preview as the card is made, so it shows in
    // the card's first paint; a larger one shows its plain text until a worker has read it.
    static constexpr qsizetype readAtOnceBytes = 8 * 1024;

    ClipCard(ClipItemPtr item, std::optional<QuickPasteLabel> quickPaste, bool selected,
             ClipActions actions, QWidget* parent = nullptr);

    const ClipItemPtr& item() const { return item_; }
    // Shows another item: a card made once is cheaper to show again than a new one is to make,
    // and a key shows several cards of items no search showed before.
    void showItem(ClipItemPtr item, const std::optional<QuickPasteLabel>& quickPaste,
                  bool selected);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHovering() const { return hovering_; }
    void setHovering(bool hovering);
    const std::optional<QuickPasteLabel>& quickPaste() const { return quickPaste_; }
    void setQuickPaste(const std::optional<QuickPasteLabel>& quickPaste);
    // The card's place in the column, under which its test frame is recorded; none while it
    // waits unshown to be used again.
    void setPosition(std::optional<int> position);
    // Says the age anew: a card kept between showings would otherwise go on saying "now".
    void refreshAge(const QDateTime& now);
    // The footer row's opacity: full while hovered or selected.
    double footerOpacity() const { return hovering_ || selected_ ? 1.0 : 0.65; }
    QString accessibleLabel() const;
    CardButton* copyButton() const { return copy_; }
    CardButton* saveButton() const { return save_; }
    CardButton* deleteButton() const { return delete_; }
    QLabel* badge() const { return badge_; }
    // The preview widget, null for an image item without bytes.
    QWidget* content() const { return content_; }

signals:
    // The preview changed on its own (a rich preview read off the main thread came in): the
    // card's height may differ.
    void previewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* makeContent();
    // A rich item's preview widget: its rich text when there is one, else its plain text.
    QWidget* richContent(const std::shared_ptr<const Platform::AttributedText>& text);
    void replaceContent(QWidget* content);
    // The rich preview of the item when it is at hand: read before for any card, or small
    // enough to read now. Null when the item has none that reads, or while a worker reads it,
    // the card then showing it once it comes.
    std::shared_ptr<const Platform::AttributedText> richPreviewNow();
    void refreshFooter();

    ClipItemPtr item_;
    std::optional<QuickPasteLabel> quickPaste_;
    bool selected_;
    bool hovering_ = false;
    ClipActions actions_;
    QWidget* content_ = nullptr;
    QWidget* footer_ = nullptr;
    QLabel* kind_ = nullptr;
    class QHBoxLayout* footerRow_ = nullptr;
    QLabel* age_ = nullptr;
    CardButton* copy_ = nullptr;
    CardButton* save_ = nullptr;
    CardButton* delete_ = nullptr;
    QLabel* badge_ = nullptr;
    class FloatingTestFrame* saveFrame_ = nullptr;
    class FloatingTestFrame* positionFrame_ = nullptr;
};

// Items of the history in its order, named by their places in it: a search over tens of
// thousands of items hands the cards places found in a compact index, not a copy of every
// found record's handle. Without places it is the whole history.
class ClipRows {
public:
    ClipRows() = default;
    explicit ClipRows(QList<ClipItemPtr> history) : history_(std::move(history)) {}
    ClipRows(QList<ClipItemPtr> history, QList<int> places)
        : history_(std::move(history)), places_(std::move(places)), picked_(true)
    {}

    qsizetype size() const { return picked_ ? places_.size() : history_.size(); }
    bool isEmpty() const { return size() == 0; }
    const ClipItemPtr& at(qsizetype index) const
    {
        return history_.at(picked_ ? places_.at(index) : index);
    }
    QList<ClipItemPtr> toList() const;
    // The very same rows (not equal ones made anew).
    bool isSameAs(const ClipRows& other) const
    {
        return picked_ == other.picked_ && history_.constData() == other.history_.constData() &&
               history_.size() == other.history_.size() &&
               places_.constData() == other.places_.constData() &&
               places_.size() == other.places_.size();
    }

private:
    QList<ClipItemPtr> history_;
    QList<int> places_;
    bool picked_ = false;
};

// The list keeps its cards between searches: a card whose item shows again is moved to its new
// place and restyled where its selection or label differs, never made anew, so a search key or
// a selection step costs the cards that change, not the whole column.
class ClipList final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 8;
    static constexpr int alwaysScrollsFrom = 7;
    static constexpr double noScreenCap = 558;
    // Cards kept unshown for items that may show again (the last two searches' cards always).
    static constexpr int spareCards = 100;
    // How far down the items a spare card's own item is looked for before the card shows
    // another one: further than a key builds.
    static constexpr int spareLookAhead = 64;
    // Cards made on one turn while the list builds ahead of its scroll, and how long after the
    // last change of the items it starts.
    static constexpr int aheadPerTurn = 3;
    static constexpr int aheadDelayMilliseconds = 200;

    // The tallest the list may be on a screen whose visible frame is `visibleHeight` high.
    static double heightCap(std::optional<double> visibleHeight);

    ClipList(ClipActions actions, int width, QWidget* parent = nullptr);

    // Shows `items` in this order from the top, the one at `selected` selected.
    void setItems(ClipRows items, const QHash<QUuid, QuickPasteLabel>& quickPaste,
                  std::optional<int> selected);
    void setQuickPaste(const QHash<QUuid, QuickPasteLabel>& quickPaste);
    // Restyles the card that was selected and the one that is, and scrolls to the latter.
    void setSelected(std::optional<int> selected);

    // The cards shown so far, in the order of the items: a long history gets its cards as the
    // scroll comes near the last one shown, so a search keystroke places only what shows.
    const QList<ClipCard*>& cards() const { return cards_; }
    int itemCount() const { return int(items_.size()); }
    bool scrolls() const { return scrolls_; }
    QScrollArea* scrollArea() const { return scroll_; }
    double cap() const { return cap_; }
    // Card widgets made since the list was: a search over items shown before makes none.
    int cardsMade() const { return cardsMade_; }
    // Shows the cards up to and including `index` and those that fill the height of the list
    // below it.
    void buildThrough(int index);

private:
    enum class Reuse { orMake, only };
    // Places the cards again from `card` down once its preview changed its height.
    void previewChanged(ClipCard* card);
    // Shows cards until those below `index` are at least `reach` points tall or none is left;
    // with `Reuse::only`, also until an item has no card kept for it.
    void buildMore(int index, double reach, Reuse reuse = Reuse::orMake);
    void buildNearTheEnd();
    void buildAheadLater();
    void buildAhead();
    ClipCard* cardFor(int index);
    // A card that shows nothing now, to show the item at `index` instead; none when there is
    // none.
    ClipCard* spareFor(int index) const;
    int cardHeight(ClipCard* card) const;
    // Puts the shown cards one below the other from `from` on and sizes the column.
    void place(int from);
    // Deletes spare cards beyond the allowance, but never those shown now or just before.
    void dropSpares(const QSet<ClipCard*>& shown, const QList<ClipCard*>& before);

    ClipRows items_;
    QHash<QUuid, QuickPasteLabel> quickPaste_;
    std::optional<int> selected_;
    ClipActions actions_;
    int width_;
    QWidget* column_ = nullptr;
    QList<ClipCard*> cards_;
    // Every card alive, shown or spare, by its item.
    QHash<const ClipItem*, ClipCard*> pool_;
    // The cards the search before showed.
    QSet<ClipCard*> previous_;
    QScrollArea* scroll_ = nullptr;
    bool scrolls_ = false;
    double cap_ = noScreenCap;
    int cardsMade_ = 0;
    class QTimer* ahead_ = nullptr;
    // The column's height from a key until the list is scrolled or stepped through, when
    // nonzero: what the cards built ahead after the key will reach, so the scroll bar shows the
    // list's length in the key's own frame and holds still while they come.
    int heldHeight_ = 0;
};
