#include "LookTestSupport.h"

#include "Floating/Look/FitsContent.h"
#include "Floating/Look/WindowHook.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

struct Form {
    explicit Form(double max)
    {
        area = new QScrollArea(&window);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        content = new QWidget;
        content->setMinimumHeight(0);
        area->setWidget(content);
        fits = fitsContent(area, max);
        window.resize(400, 800);
        window.show();
        QCoreApplication::processEvents();
    }
    void setContentHeight(int height)
    {
        content->setFixedHeight(height);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QWidget window;
    QScrollArea* area;
    QWidget* content;
    FitsContent* fits;
};

// The control that has the keyboard focus; the window itself holding it counts as none.
QWidget* focusedControl(QWidget& window)
{
    QWidget* focused = window.focusWidget();
    return focused == &window ? nullptr : focused;
}

} // namespace

TEST_F(LookTest, FitsContentRoundsUpAndCaps)
{
    QScrollArea area;
    auto* fits = fitsContent(&area, 640);
    EXPECT_FALSE(fits->frameHeight()); // before the first measurement: free

    const struct Case {
        double content;
        bool stored;
        std::optional<double> frame;
    } cases[] = {
        {0, false, std::nullopt},  // content 0 points tall never stores a height
        {-1, false, std::nullopt}, // nor does a content that could not be measured
        {300.4, true, 301},        {300.9, false, 301}, // rounds to the same whole point
        {301.2, true, 302},        {900, true, 640},    {640, true, 640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(fits->measure(c.content), c.stored);
        EXPECT_EQ(fits->frameHeight(), c.frame);
    }
}

TEST_F(LookTest, FitsContentFramesTheScrollAreaToItsContent)
{
    Form form(640);
    form.setContentHeight(300);
    EXPECT_EQ(form.fits->height(), 300);
    EXPECT_EQ(form.area->minimumHeight(), 300);
    EXPECT_EQ(form.area->maximumHeight(), 300);

    form.setContentHeight(900); // taller than the maximum: framed to it, and it scrolls
    EXPECT_EQ(form.fits->height(), 900);
    EXPECT_EQ(form.area->maximumHeight(), 640);
    EXPECT_EQ(form.area->verticalScrollBar()->maximum(), 900 - 640);

    form.setContentHeight(120); // shrinks around a short page again
    EXPECT_EQ(form.area->maximumHeight(), 120);
}

TEST_F(LookTest, WindowHookClearsFocusOnFirstShowAndAfterReopening)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    layout->addWidget(field);
    auto* hook = new WindowHook(&window);

    field->setFocus();
    window.show();
    EXPECT_EQ(hook->clears(), 0); // deferred to a later turn
    QCoreApplication::processEvents();
    EXPECT_EQ(hook->clears(), 1);
    EXPECT_EQ(focusedControl(window), nullptr);

    // Becoming active again without having closed keeps the focus.
    field->setFocus();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    QCoreApplication::processEvents();
    EXPECT_EQ(hook->clears(), 1);
    EXPECT_EQ(focusedControl(window), field);

    // Closed and shown again: cleared on the next activation, once.
    window.close();
    EXPECT_TRUE(hook->reopened());
    window.show();
    field->setFocus();
    QCoreApplication::sendEvent(&window, &activate);
    QCoreApplication::processEvents();
    EXPECT_EQ(hook->clears(), 2);
    EXPECT_FALSE(hook->reopened());
    EXPECT_EQ(focusedControl(window), nullptr);
    field->setFocus();
    QCoreApplication::sendEvent(&window, &activate);
    QCoreApplication::processEvents();
    EXPECT_EQ(hook->clears(), 2);
}
