#include "LookTestSupport.h"

#include "Floating/Look/FloatingControl.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Pieces/CollectionCapsule.h"
#include "Floating/Pieces/ListCategoryCapsules.h"

#include <QHBoxLayout>
#include <QImage>
#include <QScrollArea>

#include <cstdlib>
#include <functional>

namespace {

// A shadow that fades out changes by a few levels from one pixel to the next; one cut at a
// parent's edge jumps by twenty or more.
constexpr int maxStep = 4;

int grey(const QImage& image, QPoint at)
{
    return qGray(image.pixel(at));
}

// A plain widget that hugs what it holds, as a row laid out with zero margins does.
QWidget* hugging(QWidget* parent, QWidget* child)
{
    auto* row = new QWidget(parent);
    child->setParent(row);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return row;
}

QRect frameIn(const QWidget* space, const QWidget* widget)
{
    return {widget->mapTo(space, QPoint(0, 0)), widget->size()};
}

struct Probe {
    const char* where;
    QPoint inside;
    QPoint outside;
};

} // namespace

// The capsules of a filter row, the controls of a header and a card two plain rows deep each
// cast their shadow past the row that hugs them, and it fades out there instead of stopping
// in a straight line along the row's edge.
TEST_F(LookTest, ShadowsFadeOutPastTheRowThatHugsTheirWidget)
{
    struct Built {
        QWidget* row;    // the widget whose edges must not show
        QWidget* caster; // the widget whose shadow is followed below the row
        // Pairs of pixels across the row's edges, off the casters, once the row is laid out.
        std::function<QList<Probe>()> probes;
    };
    struct Case {
        const char* name;
        std::function<Built(QWidget* panel)> build;
    };
    const auto cornerProbes = [](const QRect& r) {
        return QList<Probe>{
            {"bottom edge, left corner",
             {r.left() + 2, r.bottom()},
             {r.left() + 2, r.bottom() + 1}},
            {"bottom edge, right corner",
             {r.right() - 2, r.bottom()},
             {r.right() - 2, r.bottom() + 1}},
            {"left edge, low", {r.left(), r.bottom() - 2}, {r.left() - 1, r.bottom() - 2}},
            {"right edge, low", {r.right(), r.bottom() - 2}, {r.right() + 1, r.bottom() - 2}},
        };
    };
    const Case cases[] = {
        {"category capsules",
         [](QWidget* panel) {
             auto* row =
                 new ListCategoryCapsules({{KavoListCategory::all, 3}}, KavoListCategory::all,
                                          QStringLiteral("clipboard"), panel);
             row->move(60, 60);
             const auto probes = [panel, row] {
                 const QRect r = frameIn(panel, row);
                 const QRect first = frameIn(panel, row->capsules().at(0));
                 const QRect second = frameIn(panel, row->capsules().at(1));
                 const int gap = (first.right() + second.left()) / 2;
                 return QList<Probe>{
                     {"bottom edge, between capsules", {gap, r.bottom()}, {gap, r.bottom() + 1}},
                     {"top edge, between capsules", {gap, r.top()}, {gap, r.top() - 1}},
                     {"left edge, at the top",
                      {r.left(), r.top() + 2},
                      {r.left() - 1, r.top() + 2}},
                     {"right edge, at the top",
                      {r.right(), r.top() + 2},
                      {r.right() + 1, r.top() + 2}}};
             };
             return Built{row, row->capsules().at(1), probes};
         }},
        {"round control of a header",
         [cornerProbes](QWidget* panel) {
             auto* control = new FloatingControl(QStringLiteral("xmark"), QStringLiteral("Close"),
                                                 nullptr, panel);
             QWidget* row = hugging(panel, control);
             row->move(60, 60);
             return Built{row, control, [=] { return cornerProbes(frameIn(panel, row)); }};
         }},
        {"card two plain rows deep",
         [cornerProbes](QWidget* panel) {
             auto* card = new QWidget(panel);
             card->setFixedSize(100, 40);
             floatingSurface(card, 12, 0.5);
             QWidget* inner = hugging(panel, card);
             QWidget* outer = hugging(panel, inner);
             outer->move(60, 60);
             return Built{outer, card, [=] { return cornerProbes(frameIn(panel, outer)); }};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRoot panel({560, 240});
        const Built built = c.build(panel.widget.get());
        built.row->adjustSize();
        panel.show();
        const QImage shown = panel.widget->grab().toImage();
        const int plain = grey(shown, {5, 5});
        for (const Probe& probe : built.probes()) {
            SCOPED_TRACE(probe.where);
            EXPECT_LE(std::abs(grey(shown, probe.inside) - grey(shown, probe.outside)), maxStep)
                << "inside " << grey(shown, probe.inside) << ", outside "
                << grey(shown, probe.outside);
        }
        // Below the row the shadow goes on, and further down it is gone.
        const QRect row = frameIn(panel.widget.get(), built.row);
        const int x = frameIn(panel.widget.get(), built.caster).center().x();
        EXPECT_LT(grey(shown, {x, row.bottom() + 2}), plain - 5);
        EXPECT_EQ(grey(shown, {x, row.bottom() + 40}), plain);
    }
}

// The shadow that reaches past its row follows the widget: hidden with it, moved with it.
TEST_F(LookTest, AShadowPastItsRowGoesWhereItsWidgetGoes)
{
    PanelRoot panel({400, 240});
    auto* control = new FloatingControl(QStringLiteral("xmark"), QStringLiteral("Close"), nullptr,
                                        panel.widget.get());
    QWidget* row = hugging(panel.widget.get(), control);
    row->move(60, 60);
    row->adjustSize();
    panel.show();
    const int plain = grey(panel.widget->grab().toImage(), {5, 5});
    const auto below = [&] {
        const QRect r = frameIn(panel.widget.get(), row);
        return grey(panel.widget->grab().toImage(), {r.center().x(), r.bottom() + 2});
    };
    ASSERT_LT(below(), plain - 5);

    control->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(below(), plain);
    control->show();
    QCoreApplication::processEvents();
    EXPECT_LT(below(), plain - 5);

    row->move(200, 120);
    QCoreApplication::processEvents();
    EXPECT_LT(below(), plain - 5);
    EXPECT_EQ(grey(panel.widget->grab().toImage(), {60 + 15, 60 + 30 + 2}), plain);
}

// A scroll area or a strip that shows part of its cards clips on purpose: a card hidden just
// past the end of the visible part casts no shadow beside it.
TEST_F(LookTest, ACardOutOfSightCastsNoShadowBesideWhatClipsIt)
{
    // Both show the part (40, 40, 200, 100) of the panel; the card lies just below it.
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget* panel)> holder; // returns the card's parent
    };
    const Case cases[] = {
        {"a scroll area",
         [](QWidget* panel) {
             auto* area = new QScrollArea(panel);
             area->setFrameShape(QFrame::NoFrame);
             area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             area->setGeometry(40, 40, 200, 100);
             auto* content = new QWidget;
             content->setFixedSize(200, 144);
             setClearScrollContent(area, content);
             return content;
         }},
        {"a strip of cards",
         [](QWidget* panel) {
             auto* strip = new QWidget(panel);
             strip->setGeometry(40, 40, 200, 100);
             auto* cards = new QWidget(strip);
             cards->setGeometry(0, 0, 200, 144);
             return cards;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRoot panel({300, 260});
        auto* card = new QWidget(c.holder(panel.widget.get()));
        card->setGeometry(40, 104, 120, 40);
        floatingSurface(card, 12, 0.5);
        panel.show();
        const QImage shown = panel.widget->grab().toImage();
        const int plain = grey(shown, {5, 5});
        for (int y = 141; y < 200; y += 4) {
            SCOPED_TRACE(y);
            EXPECT_EQ(grey(shown, {40 + 100, y}), plain);
        }
    }
}
