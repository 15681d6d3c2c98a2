#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "PanelWidgetSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList makeIds(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(QStringLiteral("id%1").arg(i));
    return ids;
}

} // namespace

class CarouselWidgetTest : public PanelWidgetTest {
protected:
    FloatingCarousel* make(int count, QSizeF cardSize, bool horizontal, double maxLength)
    {
        layout.setMaxLength(maxLength);
        built.clear();
        carousel = std::make_unique<FloatingCarousel>(
            makeIds(count), cardSize, horizontal, QVariant(0), QStringLiteral("desktop"),
            QStringLiteral("Newer"), QStringLiteral("Older"),
            [this, cardSize](int index) {
                built.append(index);
                auto* card = new QWidget;
                card->setFixedSize(cardSize.toSize());
                return card;
            },
            &layout);
        carousel->resize(carousel->sizeHint());
        carousel->show();
        return carousel.get();
    }
    // Ends the running page animation at once, as if its time had passed.
    void finishAnimation()
    {
        QPropertyAnimation* animation = carousel->pageAnimation();
        ASSERT_NE(animation, nullptr);
        animation->setCurrentTime(animation->duration());
    }
    QStringList recorded() const
    {
        QStringList names;
        for (const auto& frame : frames)
            names.append(frame.second);
        return names;
    }

    FloatingCollectionLayout layout;
    std::unique_ptr<FloatingCarousel> carousel;
    QList<int> built;
};

TEST_F(CarouselWidgetTest, OverflowingRowPagesForwardToTheLastFullPage)
{
    FloatingCarousel* view = make(10, {120, 90}, true, 800);
    EXPECT_EQ(view->stripBox()->size(), QSize(516, 90));
    EXPECT_EQ(view->strip()->size(), QSize(544, 118));
    ASSERT_FALSE(view->backChevron()->isHidden());
    ASSERT_FALSE(view->forwardChevron()->isHidden());
    EXPECT_LT(view->backChevron()->geometry().right(), view->stripBox()->geometry().left());
    EXPECT_GT(view->forwardChevron()->geometry().left(), view->stripBox()->geometry().right());
    EXPECT_EQ(view->backChevron()->toolTip(), QStringLiteral("Newer"));
    EXPECT_EQ(view->forwardChevron()->toolTip(), QStringLiteral("Older"));
    EXPECT_FALSE(view->backChevron()->isEnabled());
    EXPECT_TRUE(view->backChevron()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(CarouselDebug::first, 0);

    view->forwardChevron()->click();
    EXPECT_EQ(view->paging().currentStart(), 4);
    EXPECT_TRUE(CarouselDebug::scrolling);
    finishAnimation();
    EXPECT_EQ(view->strip()->horizontalScrollBar()->value(), 4 * 132);
    EXPECT_EQ(view->paging().currentStart(), 4);
    EXPECT_FALSE(CarouselDebug::scrolling);
    EXPECT_TRUE(view->backChevron()->isEnabled());

    view->forwardChevron()->click();
    finishAnimation();
    EXPECT_EQ(view->paging().currentStart(), 6);
    EXPECT_EQ(CarouselDebug::first, 6);
    EXPECT_FALSE(view->forwardChevron()->isEnabled());
    EXPECT_NE(view->card(9), nullptr);

    const QStringList names = recorded();
    for (const char* name : {"desktop.strip", "desktop.chevron.back", "desktop.chevron.forward",
                             "desktop.card.0", "desktop.card.9"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
}

TEST_F(CarouselWidgetTest, FewCardsShowWithoutChevronsAndDoNotScroll)
{
    FloatingCarousel* view = make(5, {120, 90}, true, 800);
    EXPECT_TRUE(view->backChevron()->isHidden());
    EXPECT_TRUE(view->forwardChevron()->isHidden());
    EXPECT_EQ(view->stripBox()->width(), 648);
    EXPECT_EQ(view->layoutBox().size(), QSize(648, 90));
    QWheelEvent wheel(QPointF(10, 10), view->strip()->viewport()->mapToGlobal(QPointF(10, 10)),
                      QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(view->strip()->viewport(), &wheel);
    EXPECT_EQ(view->strip()->horizontalScrollBar()->value(), 0);
}

TEST_F(CarouselWidgetTest, TheStripLetsThePanelShowBetweenItsCards)
{
    // A compositor shows every pixel of the translucent window: a filled strip is a pale slab.
    FloatingCarousel* view = make(5, {120, 90}, true, 800);
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QPoint gap = view->strip()->viewport()->mapTo(view, QPoint(126, 45));
    EXPECT_EQ(qAlpha(image.pixel(gap)), 0);
}

TEST_F(CarouselWidgetTest, NoIdsGiveAnEmptyStripWithoutChevrons)
{
    FloatingCarousel* view = make(0, {120, 90}, true, 800);
    EXPECT_TRUE(view->forwardChevron()->isHidden());
    EXPECT_EQ(view->stripBox()->width(), 0);
    EXPECT_TRUE(built.isEmpty());
}

TEST_F(CarouselWidgetTest, ColumnStandsItsChevronsAboveAndBelow)
{
    FloatingCarousel* view = make(10, {200, 60}, false, 500);
    EXPECT_EQ(view->stripBox()->size(), QSize(200, 348));
    EXPECT_EQ(view->paging().backSymbol(), QStringLiteral("chevron.up"));
    EXPECT_LT(view->backChevron()->geometry().bottom(), view->stripBox()->geometry().top());
    EXPECT_GT(view->forwardChevron()->geometry().top(), view->stripBox()->geometry().bottom());
    view->forwardChevron()->click();
    finishAnimation();
    EXPECT_EQ(view->strip()->verticalScrollBar()->value(), 5 * 72);
}

TEST_F(CarouselWidgetTest, ClicksDuringAnAnimationQueueTheLastPageAskedFor)
{
    FloatingCarousel* view = make(20, {120, 90}, true, 800); // p = 4, L = 16
    view->forwardChevron()->click();
    view->forwardChevron()->click();
    view->forwardChevron()->click();
    EXPECT_EQ(view->paging().heading(), 12);
    EXPECT_EQ(view->paging().queued(), 12);
    finishAnimation(); // the first page arrives; the strip goes on to the queued one
    EXPECT_TRUE(CarouselDebug::scrolling);
    EXPECT_FALSE(view->paging().queued().has_value());
    finishAnimation();
    EXPECT_FALSE(CarouselDebug::scrolling);
    EXPECT_EQ(view->paging().currentStart(), 12);
    EXPECT_EQ(view->strip()->horizontalScrollBar()->value(), 12 * 132);
}

TEST_F(CarouselWidgetTest, HandScrollThenPageGoesOnFromWhereTheUserLeftIt)
{
    FloatingCarousel* view = make(20, {120, 90}, true, 800);
    view->strip()->horizontalScrollBar()->setValue(7 * 132);
    EXPECT_EQ(view->paging().currentStart(), 7);
    EXPECT_NE(view->card(7), nullptr);
    view->forwardChevron()->click();
    EXPECT_EQ(view->paging().currentStart(), 11);
    finishAnimation();
    view->backChevron()->click();
    EXPECT_EQ(view->paging().currentStart(), 7);
}

TEST_F(CarouselWidgetTest, ResetDropsTheQueueAndJumpsToTheFirstCard)
{
    FloatingCarousel* view = make(20, {120, 90}, true, 800);
    view->forwardChevron()->click();
    view->forwardChevron()->click();
    ASSERT_TRUE(view->paging().queued().has_value());
    view->setResetToken(QVariant(0)); // the same token changes nothing
    EXPECT_TRUE(view->paging().queued().has_value());
    view->setResetToken(QVariant(1));
    EXPECT_FALSE(view->paging().queued().has_value());
    EXPECT_FALSE(view->paging().heading().has_value());
    EXPECT_EQ(view->pageAnimation(), nullptr);
    EXPECT_EQ(view->strip()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view->paging().currentStart(), 0);
    EXPECT_FALSE(CarouselDebug::scrolling);
}

TEST_F(CarouselWidgetTest, CardsAreBuiltOnlyNearTheVisiblePart)
{
    make(40, {120, 90}, true, 800);
    ASSERT_FALSE(built.isEmpty());
    EXPECT_LT(*std::max_element(built.begin(), built.end()), 20);
    EXPECT_EQ(carousel->card(39), nullptr);
}

TEST_F(CarouselWidgetTest, LayoutChangeRefitsTheStrip)
{
    FloatingCarousel* view = make(10, {120, 90}, true, 800);
    QSignalSpy frames(view, &FloatingCarousel::stripFrameChanged);
    layout.setMaxLength(2000);
    EXPECT_TRUE(view->forwardChevron()->isHidden());
    view->resize(view->sizeHint());
    EXPECT_EQ(view->stripBox()->width(), 1308);
    EXPECT_FALSE(frames.isEmpty());
}

// The frame is told in screen coordinates: the panel around the strip moving moves it.
TEST_F(CarouselWidgetTest, TheStripFrameFollowsItsPanelMoving)
{
    QWidget panel;
    panel.resize(900, 200);
    auto* view = new FloatingCarousel(
        makeIds(3), {120, 90}, true, QVariant(0), QStringLiteral("desktop"),
        QStringLiteral("Newer"), QStringLiteral("Older"),
        [](int) {
            auto* card = new QWidget;
            card->setFixedSize(120, 90);
            return card;
        },
        &layout, &panel);
    view->resize(view->sizeHint());
    view->move(10, 20);
    panel.move(100, 100);
    panel.show();
    QSignalSpy frames(view, &FloatingCarousel::stripFrameChanged);
    panel.move(300, 250);
    QApplication::processEvents();
    ASSERT_FALSE(frames.isEmpty());
    const auto frame = frames.last().at(0).toRectF();
    EXPECT_EQ(frame.topLeft().toPoint(), view->stripBox()->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(frame.size().toSize(), view->stripBox()->size());
}

TEST_F(CarouselWidgetTest, NewIdsKeepTheCardsOfIdsThatStayAndBuildOnlyTheNewOnes)
{
    FloatingCarousel* view = make(10, {120, 90}, true, 800);
    QList<QPair<QWidget*, int>> updated;
    view->setCardUpdater([&](QWidget* card, int index) { updated.append({card, index}); });
    QPointer<QWidget> first = view->card(0);
    QPointer<QWidget> fourth = view->card(3);
    ASSERT_TRUE(first && fourth);
    built.clear();

    // A newer card arrives in front: only it is built, the others move one place on.
    view->setIds(QStringList{QStringLiteral("new")} + makeIds(10));
    EXPECT_EQ(built, QList<int>{0});
    EXPECT_EQ(view->card(1), first.data());
    EXPECT_EQ(view->card(4), fourth.data());
    EXPECT_TRUE(updated.contains(qMakePair(first.data(), 1)));
    EXPECT_EQ(first->geometry().topLeft(), view->card(0)->geometry().topLeft() +
                                               QPoint(120 + int(CarouselMeasures::spacing), 0));

    // A card whose id left goes; the same list again builds and moves nothing.
    QStringList without = QStringList{QStringLiteral("new")} + makeIds(10);
    without.removeAll(QStringLiteral("id3"));
    view->setIds(without);
    EXPECT_TRUE(fourth.isNull());
    built.clear();
    updated.clear();
    view->setIds(without);
    EXPECT_TRUE(built.isEmpty());
    EXPECT_EQ(view->card(1), first.data());
}

TEST_F(CarouselWidgetTest, AVeryLongListKeepsOnlyTheCardsNearView)
{
    FloatingCarousel* view = make(10000, {172, 198}, true, 1200);
    const int pageSize = view->paging().measures().pageSize;
    EXPECT_LE(view->builtCount(), 3 * pageSize + 1);
    view->strip()->horizontalScrollBar()->setValue(view->strip()->horizontalScrollBar()->maximum());
    EXPECT_NE(view->card(9999), nullptr);
    EXPECT_EQ(view->card(0), nullptr);
    EXPECT_LE(view->builtCount(), 6 * pageSize + 2);
}

TEST_F(CarouselWidgetTest, NewOrdersOfIdsKeepEachBuiltCardWithItsId)
{
    const auto reversed = [](QStringList ids) {
        std::reverse(ids.begin(), ids.end());
        return ids;
    };
    const auto without = [](QStringList ids, int from, int count) {
        ids.remove(from, count);
        return ids;
    };
    struct Case {
        const char* name;
        QStringList ids;
    };
    const Case cases[] = {
        {"the same list", makeIds(40)},
        {"one newer in front", QStringList{QStringLiteral("new")} + makeIds(40)},
        {"three newer in front, one built gone",
         QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")} +
             without(makeIds(40), 2, 1)},
        {"every card far from its place", reversed(makeIds(40))},
        {"many built gone", without(makeIds(40), 0, 12)},
        {"one built gone at the end of the view", without(makeIds(40), 11, 1)},
        {"all new", QStringList{QStringLiteral("x"), QStringLiteral("y")}},
        {"none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingCarousel* view = make(40, {120, 90}, true, 800);
        QHash<QString, QPointer<QWidget>> before;
        const QStringList old = makeIds(40);
        for (int i = 0; i < old.size(); ++i) {
            if (QWidget* card = view->card(i))
                before.insert(old.at(i), card);
        }
        ASSERT_FALSE(before.isEmpty());
        view->setIds(c.ids);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const qsizetype now = c.ids.indexOf(it.key());
            if (now < 0) {
                EXPECT_TRUE(it.value().isNull()) << qPrintable(it.key());
            } else if (it.value()) {
                EXPECT_EQ(view->card(int(now)), it.value().data()) << qPrintable(it.key());
            }
        }
        // Every card near view is there, standing for the id at its place.
        for (int i = 0; i < qMin<int>(int(c.ids.size()), 3); ++i) {
            ASSERT_NE(view->card(i), nullptr) << i;
            if (const QWidget* kept = before.value(c.ids.at(i))) {
                EXPECT_EQ(view->card(i), kept);
            }
            EXPECT_EQ(view->card(i)->geometry().topLeft(),
                      QPoint(int(CarouselMeasures::stripMargin) +
                                 i * (120 + int(CarouselMeasures::spacing)),
                             int(CarouselMeasures::stripMargin)));
        }
    }
}
