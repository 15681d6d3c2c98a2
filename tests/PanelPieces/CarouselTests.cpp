#include "Floating/Pieces/FloatingCarousel.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QStringList cardIds(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << QStringLiteral("card-%1").arg(i);
    return ids;
}

struct Scroll {
    int index;
    bool animated;
    bool operator==(const Scroll&) const = default;
};

// A carousel whose requested scrolls are recorded, shown at its start.
struct Recorded {
    explicit Recorded(int count, QSizeF cardSize = {120, 90}, bool horizontal = true,
                      qreal maxLength = 800)
        : paging(cardIds(count), cardSize, horizontal, maxLength)
    {
        paging.setScrollHandler([this](int index, bool animated) {
            scrolls.push_back({index, animated});
        });
        paging.shown();
    }
    CarouselPaging paging;
    std::vector<Scroll> scrolls;
};

} // namespace

TEST(CarouselMeasures, FitCardsAndPagesAlongTheEdge)
{
    struct Case {
        const char* name;
        int count;
        QSizeF card;
        bool horizontal;
        qreal maxLength;
        qreal available;
        qreal total;
        bool overflows;
        int pageSize;
        qreal visibleLength;
        int lastStart;
        QSizeF stripFrame;
    };
    const Case cases[] = {
        {"row of ten", 10, {120, 90}, true, 800, 688, 1308, true, 4, 516, 6, {544, 118}},
        {"row of five fits", 5, {120, 90}, true, 800, 688, 648, false, 5, 648, 0, {676, 118}},
        {"row of six", 6, {120, 90}, true, 800, 688, 780, true, 4, 516, 2, {544, 118}},
        {"column of ten", 10, {200, 60}, false, 500, 430, 708, true, 5, 348, 5, {228, 376}},
        {"less room than one card", 4, {120, 90}, true, 150, 120, 516, true, 1, 120, 3, {148, 118}},
        {"one card", 1, {120, 90}, true, 800, 688, 120, false, 5, 120, 0, {148, 118}},
        // No cards take no length; nothing overflows and no chevrons are shown.
        {"no cards", 0, {120, 90}, true, 800, 688, 0, false, 5, 0, 0, {28, 118}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CarouselMeasures m =
            CarouselMeasures::compute(c.count, c.card, c.horizontal, c.maxLength);
        EXPECT_EQ(m.available, c.available);
        EXPECT_EQ(m.total, c.total);
        EXPECT_EQ(m.overflows, c.overflows);
        EXPECT_EQ(m.pageSize, c.pageSize);
        EXPECT_EQ(m.visibleLength, c.visibleLength);
        EXPECT_EQ(m.lastStart, c.lastStart);
        EXPECT_EQ(m.stripFrame, c.stripFrame);
        EXPECT_GE(m.visibleLength, 0);
    }
    EXPECT_NEAR(CarouselMeasures::compute(10, {120, 90}, true, 800).fit, 624.0 / 132.0, 1e-12);
}

TEST(CarouselPaging, ChevronsPageByWholePagesAndStopAtTheLastFullPage)
{
    struct Case {
        const char* name;
        int count;
        QSizeF card;
        bool horizontal;
        qreal maxLength;
        std::vector<int> forwardStarts; // the start after each forward click until it is dimmed
        QString back, forward;
    };
    const Case cases[] = {
        {"row of ten", 10, {120, 90}, true, 800, {4, 6}, "chevron.left", "chevron.right"},
        {"row of six", 6, {120, 90}, true, 800, {2}, "chevron.left", "chevron.right"},
        {"column of ten", 10, {200, 60}, false, 500, {5}, "chevron.up", "chevron.down"},
        {"one card per page", 3, {120, 90}, true, 150, {1, 2}, "chevron.left", "chevron.right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded carousel(c.count, c.card, c.horizontal, c.maxLength);
        CarouselPaging& paging = carousel.paging;
        EXPECT_TRUE(paging.showsChevrons());
        EXPECT_EQ(paging.backSymbol(), c.back);
        EXPECT_EQ(paging.forwardSymbol(), c.forward);
        EXPECT_FALSE(paging.backEnabled());
        EXPECT_EQ(CarouselDebug::first, 0);
        for (int start : c.forwardStarts) {
            ASSERT_TRUE(paging.forwardEnabled());
            paging.forward();
            EXPECT_EQ(paging.currentStart(), start);
            EXPECT_EQ(CarouselDebug::first, start);
            EXPECT_EQ(carousel.scrolls.back(), (Scroll{start, true}));
            paging.phaseChanged(CarouselScrollPhase::animating);
            paging.phaseChanged(CarouselScrollPhase::idle);
            EXPECT_EQ(paging.currentStart(), start) << "the position holds the page once at rest";
        }
        EXPECT_FALSE(paging.forwardEnabled());
        EXPECT_TRUE(paging.backEnabled());
        paging.forward();
        EXPECT_EQ(carousel.scrolls.size(), c.forwardStarts.size())
            << "a dimmed chevron does nothing";
    }

    for (int count : {5, 1, 0}) {
        SCOPED_TRACE(count);
        Recorded fits(count);
        EXPECT_FALSE(fits.paging.showsChevrons());
        EXPECT_FALSE(fits.paging.backEnabled());
        EXPECT_FALSE(fits.paging.forwardEnabled());
        fits.paging.pageTo(0);
        fits.paging.reset();
        EXPECT_EQ(fits.scrolls.size(), count == 0 ? 0u : 2u);
    }
}

TEST(CarouselPaging, ClicksDuringAnAnimationQueueTheLastPageAskedFor)
{
    Recorded carousel(20); // four cards a page, last start 16
    CarouselPaging& paging = carousel.paging;
    paging.forward();
    EXPECT_EQ(carousel.scrolls, (std::vector<Scroll>{{4, true}}));
    paging.phaseChanged(CarouselScrollPhase::animating);
    EXPECT_TRUE(CarouselDebug::scrolling);
    paging.forward();
    paging.forward();
    EXPECT_EQ(paging.currentStart(), 12);
    EXPECT_EQ(paging.queued(), 12);
    EXPECT_EQ(CarouselDebug::first, 12);
    EXPECT_EQ(carousel.scrolls.size(), 1u) << "nothing more scrolls while animating";

    paging.phaseChanged(CarouselScrollPhase::idle);
    EXPECT_EQ(carousel.scrolls.back(), (Scroll{12, true}));
    EXPECT_EQ(paging.queued(), std::nullopt);
    EXPECT_EQ(paging.heading(), 12);
    EXPECT_TRUE(CarouselDebug::scrolling) << "the queued page is on its way";

    paging.phaseChanged(CarouselScrollPhase::animating);
    paging.forward(); // capped at the last start
    EXPECT_EQ(paging.queued(), 16);
    paging.phaseChanged(CarouselScrollPhase::idle);
    paging.phaseChanged(CarouselScrollPhase::animating);
    paging.phaseChanged(CarouselScrollPhase::idle);
    EXPECT_FALSE(CarouselDebug::scrolling);
    EXPECT_EQ(paging.heading(), std::nullopt);
    EXPECT_EQ(paging.currentStart(), 16);
    EXPECT_FALSE(paging.forwardEnabled());
}

TEST(CarouselPaging, UserScrollingClearsThePagingAndClicksGoOnFromThere)
{
    struct Case {
        const char* name;
        bool forward;
        int expected;
    };
    const Case cases[] = {{"forward", true, 11}, {"back", false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded carousel(20);
        CarouselPaging& paging = carousel.paging;
        paging.forward();
        paging.phaseChanged(CarouselScrollPhase::animating);
        paging.forward(); // queued
        paging.phaseChanged(CarouselScrollPhase::tracking);
        EXPECT_EQ(paging.heading(), std::nullopt);
        EXPECT_EQ(paging.queued(), std::nullopt);
        paging.positionChanged(QStringLiteral("card-7"));
        paging.phaseChanged(CarouselScrollPhase::decelerating);
        paging.phaseChanged(CarouselScrollPhase::idle);
        EXPECT_EQ(paging.currentStart(), 7);
        EXPECT_EQ(CarouselDebug::first, 7);
        c.forward ? paging.forward() : paging.back();
        EXPECT_EQ(carousel.scrolls.back(), (Scroll{c.expected, true}));
    }
}

TEST(CarouselPaging, ResetDropsTheQueueAndJumpsToTheFirstCard)
{
    Recorded carousel(20);
    CarouselPaging& paging = carousel.paging;
    paging.forward();
    paging.phaseChanged(CarouselScrollPhase::animating);
    paging.forward();
    ASSERT_EQ(paging.queued(), 8);
    paging.reset();
    EXPECT_EQ(carousel.scrolls.back(), (Scroll{0, false}));
    EXPECT_EQ(paging.queued(), std::nullopt);
    EXPECT_EQ(paging.heading(), std::nullopt);
    EXPECT_EQ(paging.currentStart(), 0);
    EXPECT_EQ(CarouselDebug::first, 0);
    const size_t scrolls = carousel.scrolls.size();
    paging.phaseChanged(CarouselScrollPhase::idle);
    EXPECT_EQ(carousel.scrolls.size(), scrolls) << "the dropped page does not come back";

    // A page queued for ids that have since gone is dropped together with the heading.
    paging.forward();
    paging.phaseChanged(CarouselScrollPhase::animating);
    paging.forward();
    paging.setIds(cardIds(3));
    paging.phaseChanged(CarouselScrollPhase::idle);
    EXPECT_EQ(paging.heading(), std::nullopt);
    EXPECT_EQ(paging.currentStart(), 0) << "the old position is no card of the new ids";

    // Paging outside the ids is ignored.
    const size_t before = carousel.scrolls.size();
    paging.pageTo(3);
    paging.pageTo(-1);
    EXPECT_EQ(carousel.scrolls.size(), before);
}
