#pragma once

// The cards of the Kavo List tab, 8 points apart in the order given. Up to five cards that fit
// stand as a plain stack at their natural height; otherwise (or from six cards on) they scroll
// inside a box exactly H tall, H following the screen under the pointer. A new selection is
// scrolled into view with the least movement. A scrolling list makes its cards as they come
// near the visible part (two heights of the box at first, another as the scroll nears the
// last one made), so ten thousand snippets cost what a screenful does. Main thread only.

#include "KavoList/KavoItemCard.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class KavoListModel;
class QScrollArea;
class QVariantAnimation;

class KavoItemList final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 8;
    static constexpr int plainStackLimit = 5;
    // The list's height limit for a screen whose visible frame is `visibleHeight` tall; none
    // means no screen at all.
    static double heightLimit(std::optional<double> visibleHeight);
    // The height limit for the screen under the pointer, else the first screen.
    static double currentHeightLimit();

    using States = std::map<QUuid, KavoItemCard::State>;

    KavoItemList(const QList<TextReplacement>& items, std::optional<int> selected, States& states,
                 KavoListModel& model, std::function<void(const TextReplacement&)> paste,
                 std::function<void(const TextReplacement&)> remove, int width,
                 QWidget* parent = nullptr);

    // The cards made so far, in the order of the items.
    const QList<KavoItemCard*>& cards() const { return cards_; }
    int itemCount() const { return int(items_.size()); }
    bool scrolls() const { return scroll_ != nullptr; }
    QScrollArea* scrollArea() const { return scroll_; }
    double limit() const { return limit_; }
    // Marks the selected card and scrolls it into view.
    void setSelected(std::optional<int> selected);
    // Makes the cards up to and including `index` and those that fill the box below it.
    void buildThrough(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KavoItemCard* makeCard(int index);
    int cardHeight(const KavoItemCard* card) const;
    // Makes cards until those below `index` are at least `reach` points tall or none is left.
    void buildMore(int index, double reach);
    void buildNearTheEnd();
    // Puts the cards one below the other from `from` on and sizes the column.
    void place(int from);
    void scrollTo(int index);

    QList<TextReplacement> items_;
    States& states_;
    KavoListModel& model_;
    std::function<void(const TextReplacement&)> paste_;
    std::function<void(const TextReplacement&)> remove_;
    int width_;
    QWidget* column_ = nullptr;
    QList<KavoItemCard*> cards_;
    QScrollArea* scroll_ = nullptr;
    QPointer<QVariantAnimation> scrolling_;
    std::optional<int> selected_;
    double limit_ = 0;
};
