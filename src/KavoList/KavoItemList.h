#pragma once

// The cards of the Kavo List tab, 8 points apart in the order given. Up to five cards that fit
// stand as a plain stack at their natural height; otherwise (or from six cards on) they scroll
// inside a box exactly H tall, H following the screen under the pointer. A new selection is
// scrolled into view with the least movement. Main thread only.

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

    const QList<KavoItemCard*>& cards() const { return cards_; }
    bool scrolls() const { return scroll_ != nullptr; }
    QScrollArea* scrollArea() const { return scroll_; }
    double limit() const { return limit_; }
    // Marks the selected card and scrolls it into view.
    void setSelected(std::optional<int> selected);

private:
    void scrollTo(int index);

    QList<KavoItemCard*> cards_;
    QScrollArea* scroll_ = nullptr;
    QPointer<QVariantAnimation> scrolling_;
    std::optional<int> selected_;
    double limit_ = 0;
};
