#include "Floating/Pieces/CapsuleCollection.h"
#include "PanelWidgetSupport.h"

#include <QBoxLayout>
#include <QStringList>

using Block = CapsuleCollection::Block;
using Side = CapsuleCollection::Side;

namespace {

// The object names of the widgets directly in `widget`'s layout, in layout order.
QStringList layoutNames(const QWidget* widget)
{
    QStringList names;
    const QLayout* layout = widget->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (const QWidget* child = layout->itemAt(i)->widget())
            names.append(child->objectName());
    }
    return names;
}

QWidget* named(const QWidget* widget, const QString& name)
{
    const QLayout* layout = widget->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* child = layout->itemAt(i)->widget();
        if (child && child->objectName() == name)
            return child;
    }
    return nullptr;
}

} // namespace

TEST(CapsuleCollectionRules, ArrangementByEdgeAndOpenState)
{
    struct Case {
        FloatingCollectionEdge edge;
        bool expanded;
        CapsuleCollection::Arrangement expected;
    };
    const Case cases[] = {
        {FloatingCollectionEdge::top,
         false,
         {Qt::AlignHCenter, {Block::capsulesWithControls}, {}, {}}},
        {FloatingCollectionEdge::top,
         true,
         {Qt::AlignHCenter, {Block::capsuleRow, Block::galleryWithControls}, {}, {}}},
        {FloatingCollectionEdge::bottom,
         false,
         {Qt::AlignHCenter, {Block::capsulesWithControls}, {}, {}}},
        {FloatingCollectionEdge::bottom,
         true,
         {Qt::AlignHCenter, {Block::galleryWithControls, Block::capsuleRow}, {}, {}}},
        {FloatingCollectionEdge::left,
         false,
         {Qt::AlignLeading,
          {Block::sideRow, Block::controlsRow},
          {Side::capsuleColumn},
          Qt::AlignLeading}},
        {FloatingCollectionEdge::left,
         true,
         {Qt::AlignLeading,
          {Block::sideRow, Block::controlsRow},
          {Side::gallery, Side::capsuleColumn},
          Qt::AlignLeading}},
        {FloatingCollectionEdge::right,
         false,
         {Qt::AlignTrailing,
          {Block::sideRow, Block::controlsRow},
          {Side::capsuleColumn},
          Qt::AlignTrailing}},
        {FloatingCollectionEdge::right,
         true,
         {Qt::AlignTrailing,
          {Block::sideRow, Block::controlsRow},
          {Side::capsuleColumn, Side::gallery},
          Qt::AlignTrailing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.edge) << " " << c.expanded);
        EXPECT_TRUE(CapsuleCollection::arrangement(c.edge, c.expanded) == c.expected);
    }
}

TEST(CapsuleCollectionRules, ControlsWidthCountsThirtyEachEightApart)
{
    struct Case {
        int count;
        int width;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 30}, Case{2, 68}, Case{4, 144}, Case{-1, 0}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(CapsuleCollection::controlsWidth(c.count), c.width);
    }
}

class CapsuleCollectionTest : public PanelWidgetTest {
protected:
    CapsuleCollection* make(FloatingCollectionEdge edge, bool expanded, int controlCount = 2)
    {
        auto capsules = [this](bool row) {
            capsuleCalls.append(row);
            auto* widget = new QWidget;
            widget->setFixedSize(row ? 200 : 100, 32);
            return widget;
        };
        auto gallery = [this](bool row) {
            galleryCalls.append(row);
            auto* widget = new QWidget;
            widget->setFixedSize(row ? 300 : 120, 120);
            return widget;
        };
        auto below = [] { return new QWidget; };
        auto controls = [controlCount] {
            QList<QWidget*> buttons;
            for (int i = 0; i < controlCount; ++i) {
                auto* button = new QWidget;
                button->setFixedSize(30, 30);
                buttons.append(button);
            }
            return buttons;
        };
        collection = std::make_unique<CapsuleCollection>(edge, expanded, controlCount,
                                                         QStringLiteral("desktop"), 160.0, capsules,
                                                         gallery, below, controls);
        return collection.get();
    }

    QStringList recorded() const
    {
        QStringList names;
        for (const auto& frame : frames)
            names.append(frame.second);
        return names;
    }

    std::unique_ptr<CapsuleCollection> collection;
    QList<bool> capsuleCalls;
    QList<bool> galleryCalls;
};

TEST_F(CapsuleCollectionTest, CollapsedTopRowCentresCapsulesBetweenSpacerAndControls)
{
    for (int controls : {0, 4}) {
        SCOPED_TRACE(controls);
        frames.clear();
        CapsuleCollection* view = make(FloatingCollectionEdge::top, false, controls);
        EXPECT_EQ(layoutNames(view), QStringList{"capsulesWithControls"});
        QWidget* row = named(view, QStringLiteral("capsulesWithControls"));
        EXPECT_EQ(layoutNames(row), (QStringList{"spacer", "capsules", "controls"}));
        EXPECT_EQ(named(row, QStringLiteral("spacer"))->width(),
                  CapsuleCollection::controlsWidth(controls));
        EXPECT_EQ(named(row, QStringLiteral("controls"))->layout()->count(), controls);
        EXPECT_EQ(recorded(), (QStringList{"desktop.capsules", "desktop.controls"}));
    }
    EXPECT_EQ(capsuleCalls, (QList<bool>{true, true}));
    EXPECT_TRUE(galleryCalls.isEmpty());
}

TEST_F(CapsuleCollectionTest, ExpandedBottomPutsTheGalleryAboveTheCapsules)
{
    CapsuleCollection* view = make(FloatingCollectionEdge::bottom, true);
    EXPECT_EQ(layoutNames(view), (QStringList{"galleryWithControls", "capsules"}));
    QWidget* stack = named(view, QStringLiteral("galleryWithControls"));
    EXPECT_EQ(layoutNames(stack), (QStringList{"galleryRow", "below"}));
    QWidget* row = named(stack, QStringLiteral("galleryRow"));
    EXPECT_EQ(layoutNames(row), (QStringList{"spacer", "gallery", "controls"}));
    EXPECT_EQ(named(row, QStringLiteral("spacer"))->width(), 30);
    EXPECT_EQ(
        static_cast<QBoxLayout*>(named(row, QStringLiteral("controls"))->layout())->direction(),
        QBoxLayout::TopToBottom);
    EXPECT_EQ(galleryCalls, QList<bool>{true});
    EXPECT_EQ(capsuleCalls, QList<bool>{true});
    EXPECT_TRUE(recorded().contains(QStringLiteral("desktop.gallery")));
}

TEST_F(CapsuleCollectionTest, SideEdgesStandTheColumnBesideTheGalleryWithControlsBeneath)
{
    CapsuleCollection* view = make(FloatingCollectionEdge::left, false);
    EXPECT_EQ(layoutNames(view), (QStringList{"sideRow", "controls"}));
    QWidget* side = named(view, QStringLiteral("sideRow"));
    EXPECT_EQ(layoutNames(side), QStringList{"capsules"});
    QWidget* column = named(side, QStringLiteral("capsules"));
    EXPECT_EQ(column->width(), 160);
    EXPECT_TRUE(column->layout()->itemAt(0)->alignment() & Qt::AlignLeading);
    EXPECT_TRUE(view->layout()->itemAt(0)->alignment() & Qt::AlignLeading);

    view->setExpanded(true);
    side = named(view, QStringLiteral("sideRow"));
    EXPECT_EQ(layoutNames(side), (QStringList{"gallery", "capsules"}));

    view->setEdge(FloatingCollectionEdge::right);
    side = named(view, QStringLiteral("sideRow"));
    EXPECT_EQ(layoutNames(side), (QStringList{"capsules", "gallery"}));
    EXPECT_TRUE(named(side, QStringLiteral("capsules"))->layout()->itemAt(0)->alignment() &
                Qt::AlignTrailing);
    EXPECT_TRUE(view->layout()->itemAt(1)->alignment() & Qt::AlignTrailing);
    EXPECT_EQ(galleryCalls, (QList<bool>{false, false}));
    EXPECT_EQ(capsuleCalls, (QList<bool>{false, false, false}));
}
