#pragma once

// The card column of the floating clipboard: `ClipList` lays the cards out (a plain column
// while they fit, else a scroll view capped by the screen), `ClipCard` shows one history item
// with its preview and footer row. They hold no model: every action goes to the owner's
// functions. Main thread only.

#include "Clipboard/ClipItem.h"
#include "Clipboard/ClipboardStore.h"
#include "Clipboard/QuickPasteLabel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>

#include <functional>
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

    ClipCard(ClipItemPtr item, std::optional<QuickPasteLabel> quickPaste, bool selected,
             ClipActions actions, QWidget* parent = nullptr);

    const ClipItemPtr& item() const { return item_; }
    bool isSelected() const { return selected_; }
    bool isHovering() const { return hovering_; }
    void setHovering(bool hovering);
    // The footer row's opacity: full while hovered or selected.
    double footerOpacity() const { return hovering_ || selected_ ? 1.0 : 0.65; }
    QString accessibleLabel() const;
    CardButton* copyButton() const { return copy_; }
    CardButton* saveButton() const { return save_; }
    CardButton* deleteButton() const { return delete_; }
    QLabel* badge() const { return badge_; }
    // The preview widget, null for an image item without bytes.
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* makeContent();
    void refreshFooter();

    ClipItemPtr item_;
    std::optional<QuickPasteLabel> quickPaste_;
    bool selected_;
    bool hovering_ = false;
    ClipActions actions_;
    QWidget* content_ = nullptr;
    QWidget* footer_ = nullptr;
    CardButton* copy_ = nullptr;
    CardButton* save_ = nullptr;
    CardButton* delete_ = nullptr;
    QLabel* badge_ = nullptr;
    class FloatingTestFrame* saveFrame_ = nullptr;
};

class ClipList final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 8;
    static constexpr int alwaysScrollsFrom = 7;
    static constexpr double noScreenCap = 558;

    // The tallest the list may be on a screen whose visible frame is `visibleHeight` high.
    static double heightCap(std::optional<double> visibleHeight);

    ClipList(QList<ClipItemPtr> items, QHash<QUuid, QuickPasteLabel> quickPaste,
             std::optional<int> selected, ClipActions actions, int width,
             QWidget* parent = nullptr);

    // The cards built so far, in the order of the items: a long history gets its cards as the
    // scroll comes near the last one built, so a search keystroke builds only what shows.
    const QList<ClipCard*>& cards() const { return cards_; }
    int itemCount() const { return int(items_.size()); }
    bool scrolls() const { return scroll_ != nullptr; }
    QScrollArea* scrollArea() const { return scroll_; }
    double cap() const { return cap_; }
    // Builds the cards up to and including `index` and those that fill the height of the list
    // below it.
    void buildThrough(int index);

private:
    // Builds cards until those below `index` are at least `reach` points tall or none is left.
    void buildMore(int index, double reach);
    void buildNearTheEnd();

    QList<ClipItemPtr> items_;
    QHash<QUuid, QuickPasteLabel> quickPaste_;
    std::optional<int> selected_;
    ClipActions actions_;
    QWidget* column_ = nullptr;
    class QVBoxLayout* stack_ = nullptr;
    QList<ClipCard*> cards_;
    QScrollArea* scroll_ = nullptr;
    double cap_ = noScreenCap;
};
