// The paging arithmetic of the carousel that the edge-anchored tools show (the Desktop tool's
// files, KavoLaunch's apps and documents, KavoDock's zones): how many equally sized cards fit
// the length the panel may take along its edge, whether chevrons are needed, and where each
// chevron click, user scroll and reset leaves the strip. Pure logic, so the strip view only
// follows it; main thread only.
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Written by every carousel, read only by the self-check modes.
struct CarouselDebug {
    // The current page start of the carousel that last changed it.
    static inline int first = -1;
    // Whether that carousel is scrolling or has a page waiting.
    static inline bool scrolling = false;
};

struct CarouselMeasures {
    static constexpr qreal spacing = 12;
    // Two 30-point chevrons and their two 8-point gaps.
    static constexpr qreal chevronRoom = 76;
    static constexpr qreal stripMargin = 14;

    int count = 0;
    qreal extent = 0;  // one card along the strip
    qreal reserve = 0; // length the panel keeps for itself along the edge
    qreal available = 0;
    qreal total = 0; // all cards; 0 for no cards
    bool overflows = false;
    qreal fit = 0;
    int pageSize = 1;
    qreal visibleLength = 0;
    int lastStart = 0;
    // The strip's frame before its negative padding: the visible length by the card thickness,
    // plus the scroll margin on every side.
    QSizeF stripFrame;

    static CarouselMeasures compute(int count, const QSizeF& cardSize, bool horizontal,
                                    qreal maxLength);
};

enum class CarouselScrollPhase { idle, tracking, interacting, decelerating, animating };

// The paging state of one carousel: its scroll position (by card id), the page a chevron click
// is bringing into view (`heading`) and a page waiting for the running animation (`queued`).
// Scrolls it wants done go to the scroll handler; the strip reports back its position and phase.
class CarouselPaging {
public:
    using ScrollHandler = std::function<void(int index, bool animated)>;

    CarouselPaging(QStringList ids, const QSizeF& cardSize, bool horizontal, qreal maxLength);

    void setScrollHandler(ScrollHandler handler) { scrollHandler_ = std::move(handler); }
    void setIds(QStringList ids);
    void setMaxLength(qreal maxLength);

    const CarouselMeasures& measures() const { return measures_; }
    const QStringList& ids() const { return ids_; }
    bool horizontal() const { return horizontal_; }
    bool showsChevrons() const { return measures_.overflows; }
    std::optional<int> heading() const { return heading_; }
    std::optional<int> queued() const { return queued_; }
    CarouselScrollPhase phase() const { return phase_; }

    int currentStart() const;
    bool backEnabled() const { return currentStart() > 0; }
    bool forwardEnabled() const { return currentStart() < measures_.lastStart; }
    QString backSymbol() const;
    QString forwardSymbol() const;

    // The strip has been shown for the first time.
    void shown();
    void back();
    void forward();
    void pageTo(int index);
    // The strip's scroll position now names this card id (the user's scrolling or an animation).
    void positionChanged(const std::optional<QString>& id);
    void phaseChanged(CarouselScrollPhase phase);
    // The caller's reset token changed: drop any paging and return to the first card.
    void reset();

private:
    void scrollTo(int index, bool animated);
    void publishFirst();

    QStringList ids_;
    QSizeF cardSize_;
    bool horizontal_ = true;
    qreal maxLength_ = 0;
    CarouselMeasures measures_;
    std::optional<QString> position_;
    std::optional<int> heading_;
    std::optional<int> queued_;
    CarouselScrollPhase phase_ = CarouselScrollPhase::idle;
    ScrollHandler scrollHandler_;
    int lastPublishedFirst_ = -1;
};
