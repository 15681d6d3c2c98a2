#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class MotionValue;

// The scroller of the carousels that keep a selected card in view (the weather-and-calendar
// panel's day strip, hour timeline and month and year strips): one row of equally spaced cards
// built only near the visible part, scrolled so that a card sits at a unit anchor of the
// viewport (the same fraction of the card and of the viewport coincide), with the spring the
// panel's motions use. The callers make their own chevrons and turn the reported offset into
// their visible windows. The viewport reaches `inset` beyond the row on every side, room for
// the cards' shadows. Main thread only.
class AnchoredCarousel final : public QWidget {
    Q_OBJECT
public:
    using CardBuilder = std::function<QWidget*(int index, QWidget* parent)>;

    // Spring of the panel's motions: response 0.3 s, damping fraction 0.85.
    static constexpr double springResponse = 0.3;
    static constexpr double springDamping = 0.85;
    // The spring's progress (0 … about 1) `seconds` after it started.
    static double springProgress(double seconds);

    // The content offset that puts card `index` (of cards `cardWidth` wide, `pitch` apart,
    // after `inset`) at unit anchor `anchorX` of a viewport `viewport` wide, clamped to the
    // content.
    static double anchoredOffset(int index, double anchorX, double cardWidth, double pitch,
                                 double inset, double viewport, int count);
    // The share (0 … 1) of a card's width inside the viewport.
    static double visibleShare(int index, double offset, double cardWidth, double pitch,
                               double inset, double viewport);

    AnchoredCarousel(int count, double cardWidth, double cardHeight, double spacing, double inset,
                     CardBuilder builder, QWidget* parent = nullptr);

    int count() const { return count_; }
    double offset() const { return offset_; }
    double viewportWidth() const { return width(); }
    double pitch() const { return cardWidth_ + spacing_; }
    // The card when it is built.
    QWidget* card(int index) const;
    void setCardHeight(double height);
    // Each card is this much wider than its pitch slot, reaching over the start of the next
    // one (earlier cards draw above later ones); the pitch and the offsets are unchanged.
    void setCardOverhang(double overhang);
    // The room above and below the cards; the side inset unless set.
    void setVerticalInset(double inset);
    // Vertical alignment of the cards in the viewport: top or bottom.
    void setAlignBottom(bool bottom);

    void setOffset(double offset);
    void scrollTo(int index, double anchorX, bool animated);
    // Scrolls to a content offset the caller worked out (its own anchor rule).
    void scrollToOffset(double offset, bool animated);
    // The same, on the next turn of the event loop, after the layout has settled.
    void revealLater(int index, double anchorX, bool animated);
    void revealOffsetLater(std::function<double()> offset, bool animated);
    // Finishes a running animation at its end (tests). The spring runs only while it moves and
    // lands at once when the desktop asks for reduced motion.
    void finishAnimation();
    bool isAnimating() const;
    // Rebuilds every built card (the data behind them changed).
    void rebuildCards();

signals:
    // The content offset or the viewport width changed.
    void scrolled(double offset, double viewportWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double maxOffset() const;
    void applyOffset(double offset);
    void stopMotion();
    void place();

    int count_;
    double cardWidth_;
    double cardHeight_;
    double cardOverhang_ = 0;
    double spacing_;
    double inset_;
    std::optional<double> verticalInset_;
    bool alignBottom_ = false;
    CardBuilder builder_;
    double offset_ = 0;
    std::map<int, QPointer<QWidget>> cards_;
    MotionValue* motion_;
    int revealGeneration_ = 0;
};
