// The timer list panel and the Timer settings pane, offscreen against a fixed clock.
#include "Floating/Pieces/PanelHeader.h"
#include "Timer/NewTimerSection.h"
#include "Timer/TimerListView.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerSettings.h"
#include "TimerFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <memory>

TEST(TimerCustomDuration, ReadsOnlyPlainNumbers)
{
    struct Case {
        const char *h, *m, *s;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"", "90", "", 5400},
        {"1.5", "", "", 5400},
        {"1", "-30", "", 1800},
        {"2", "-150", "", std::nullopt},
        {"", "", " 5", std::nullopt},
        {"", "", "5 ", std::nullopt},
        {"", "", "+5", 5},
        {"", "", "1e2", 100},
        {"", "", "inf", std::nullopt},
        {"1", "", "inf", 3600},
        {"", "", "nan", std::nullopt},
        {"1e400", "", "", std::nullopt},
        {"1e400", "", "-1e400", std::nullopt},
        {"1e-400", "", "7", 7},
        {"abc", "0", "0", std::nullopt},
        {"", "", "", std::nullopt},
        {"", "", "0x10", std::nullopt},
        {"", "", "1,5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.h) + "|" + c.m + "|" + c.s);
        EXPECT_EQ(NewTimerSection::customDuration(c.h, c.m, c.s), c.expected);
    }
}

class TimerListPanelTest : public TimerFixture {
protected:
    void SetUp() override
    {
        TimerFixture::SetUp();
        model = std::make_unique<TimerModel>();
    }
    void TearDown() override
    {
        view.reset();
        model.reset();
        TimerFixture::TearDown();
    }
    TimerListView& makeView(bool hints = true)
    {
        TimerListView::Hooks hooks;
        hooks.showUsageHints = [hints] { return hints; };
        hooks.openSettings = [this] { ++settingsOpened; };
        hooks.closePanel = [this] { ++closed; };
        view = std::make_unique<TimerListView>(*model, hooks);
        view->resize(320, 420);
        view->show();
        return *view;
    }
    std::unique_ptr<TimerModel> model;
    std::unique_ptr<TimerListView> view;
    int settingsOpened = 0;
    int closed = 0;
};

TEST_F(TimerListPanelTest, TheEmptyStateHintsOnlyWhileHintsAreOn)
{
    for (const bool hints : {true, false}) {
        SCOPED_TRACE(hints);
        TimerListView& v = makeView(hints);
        EXPECT_TRUE(v.showsEmptyState());
        EXPECT_TRUE(v.emptyState().isVisible());
        EXPECT_FALSE(v.sessionsArea().isVisible());
        EXPECT_EQ(v.emptyHint().isVisible(), hints);
        EXPECT_FALSE(v.timeline().isActive());
    }
}

TEST_F(TimerListPanelTest, RowsFollowTheModelAndTheirButtonsActOnIt)
{
    TimerListView& v = makeView();
    QTest::mouseClick(v.newTimer().presetButtons().first(), Qt::LeftButton);
    QTest::mouseClick(&v.newTimer().stopwatchButton(), Qt::LeftButton);
    ASSERT_EQ(model->sessions().size(), 2);
    EXPECT_EQ(model->sessions().first().name(), "Pomodoro (25m)");
    EXPECT_EQ(model->sessions().first().countdownKind()->duration, 1500);
    EXPECT_FALSE(model->sessions().first().alertSound());
    EXPECT_EQ(model->sessions().last().name(), "Stopwatch");
    ASSERT_EQ(v.rows().size(), 2);
    EXPECT_TRUE(v.sessionsArea().isVisible());
    EXPECT_EQ(v.header().title(), "Timer");
    EXPECT_TRUE(v.timeline().isActive());

    advance(1);
    v.tick();
    EXPECT_EQ(v.rows().at(0)->timeText(), "24:59");
    EXPECT_EQ(v.rows().at(1)->timeText(), "0:01");

    QTest::mouseClick(&v.rows().at(0)->pauseResume(), Qt::LeftButton);
    EXPECT_TRUE(model->sessions().first().isPaused());
    EXPECT_EQ(v.rows().at(0)->pauseResume().text(), "Resume");
    advance(5);
    v.tick();
    EXPECT_EQ(v.rows().at(0)->timeText(), "24:59");

    QTest::mouseClick(&v.rows().at(1)->stop(), Qt::LeftButton);
    QTest::mouseClick(&v.rows().at(0)->stop(), Qt::LeftButton);
    EXPECT_TRUE(model->sessions().isEmpty());
    EXPECT_TRUE(v.emptyState().isVisible());
    EXPECT_FALSE(v.timeline().isActive());
}

TEST_F(TimerListPanelTest, ACustomStartUsesTheTypedValuesAndClearsThem)
{
    TimerListView& v = makeView();
    NewTimerSection& n = v.newTimer();
    EXPECT_FALSE(n.startButton().isEnabled());
    QTest::keyClicks(&n.minutesField(), "90");
    EXPECT_TRUE(n.startButton().isEnabled());
    QTest::mouseClick(&n.startButton(), Qt::LeftButton);
    ASSERT_EQ(model->sessions().size(), 1);
    EXPECT_EQ(model->sessions().first().name(), "Timer (1h 30m)");
    EXPECT_EQ(model->sessions().first().countdownKind()->duration, 5400);
    for (QLineEdit* field : {&n.nameField(), &n.hoursField(), &n.minutesField(), &n.secondsField()})
        EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(n.startButton().isEnabled());

    // The stopwatch ignores the typed name, which stays.
    n.nameField().setText("Tea");
    QTest::mouseClick(&n.stopwatchButton(), Qt::LeftButton);
    EXPECT_EQ(model->sessions().last().name(), "Stopwatch");
    EXPECT_EQ(n.nameField().text(), "Tea");
}

TEST_F(TimerListPanelTest, TenRowsScrollInsideTheirArea)
{
    for (int i = 0; i < 10; ++i)
        model->startStopwatch(QStringLiteral("Watch %1").arg(i));
    TimerListView& v = makeView();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.rows().size(), 10);
    EXPECT_LE(v.sessionsArea().height(), TimerListView::sessionsMaximumHeight);
    EXPECT_GT(v.sessionsArea().widget()->height(), v.sessionsArea().viewport()->height());
    EXPECT_TRUE(v.newTimer().isVisible());
}

TEST_F(TimerListPanelTest, TheFooterOpensSettingsOrCloses)
{
    TimerListView& v = makeView();
    EXPECT_EQ(v.settingsButton().toolTip(), "Open Settings (Ctrl+,)");
    QTest::mouseClick(&v.settingsButton(), Qt::LeftButton);
    QTest::mouseClick(&v.closeButton(), Qt::LeftButton);
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(TimerListPanelTest, TheSettingsPaneBindsToTheModel)
{
    struct Case {
        const char* label;
        bool floating;
        QStringList sections;
    };
    const Case cases[] = {
        {"list-panel run", false, {"Module", "Notifications"}},
        {"floating run", true, {"Module", "Floating Tool", "Notifications"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int visibilityUpdates = 0;
        TimerSettings::Hooks hooks;
        hooks.applyVisibility = [&] { ++visibilityUpdates; };
        if (c.floating)
            hooks.floatingSection = [] { return new QGroupBox(QStringLiteral("Floating Tool")); };
        TimerSettings pane(*model, hooks);
        pane.show();
        EXPECT_EQ(pane.sectionTitles(), c.sections);
        EXPECT_TRUE(pane.enableSwitch().isChecked());
        EXPECT_TRUE(pane.soundRow().isVisible());

        pane.enableSwitch().click();
        EXPECT_FALSE(model->isEnabled());
        EXPECT_EQ(visibilityUpdates, 1);
        pane.enableSwitch().click();
        EXPECT_TRUE(model->isEnabled());

        pane.soundSwitch().click();
        EXPECT_FALSE(model->soundEnabled());
        EXPECT_FALSE(pane.soundRow().isVisible());
        model->setSoundEnabled(true);
        EXPECT_TRUE(pane.soundRow().isVisible());

        const int submarine = pane.soundPicker().findText("Submarine");
        pane.soundPicker().setCurrentIndex(submarine);
        emit pane.soundPicker().activated(submarine);
        EXPECT_EQ(model->alertSound(), TimerKit::TimerAlertSound::submarine);
        sim.audioOutput->clips.clear();
        pane.previewButton().click();
        EXPECT_EQ(sim.audioOutput->played(), QStringList{"Submarine"});
        model->setAlertSound(TimerKit::TimerAlertSound::ping);
        EXPECT_EQ(pane.soundPicker().currentText(), "Ping");
    }
}
