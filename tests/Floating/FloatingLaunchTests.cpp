#include "FloatingTestSupport.h"

#include "Floating/Panels/FloatingShowSignal.h"

#include <QSignalSpy>

namespace {

class FloatingLaunchTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        sim.displaySleep->asleep = true; // no fades to wait for
        QList<FloatingTools::Wiring> wirings;
        for (auto tool : FloatingToolIDs::hostedCases())
            wirings.append({tool, [] { return new Recorder({240, 160}); }, {}, {}, {}});
        FloatingTools::configure(wirings);
    }
};

TEST_F(FloatingLaunchTest, OpensTheToolsNamedOnTheCommandLine)
{
    using Tools = QList<FloatingToolID>;
    const struct {
        const char* name;
        QStringList arguments;
        Tools shown;
    } cases[] = {
        {"in order, empty names skipped",
         {"--show-floating=timer,,calculator"},
         {FloatingToolID::timer, FloatingToolID::calculator}},
        {"KavoList opens the clipboard window",
         {"--show-floating=kavoList"},
         {FloatingToolID::clipboard}},
        {"names match exactly", {"--show-floating=Timer"}, {}},
        {"repeated lists add up",
         {"--show-floating=mouse", "--show-floating=timer"},
         {FloatingToolID::mouse, FloatingToolID::timer}},
        {"the calculator twice",
         {"--floating-calculator", "--show-floating=calculator"},
         {FloatingToolID::calculator, FloatingToolID::calculator}},
        {"nothing asked", {"--floating-tools"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setArguments(c.arguments);
        Tools shown;
        auto connection =
            QObject::connect(&FloatingShowSignal::shared(), &FloatingShowSignal::bumped,
                             [&shown](FloatingToolID tool) { shown << tool; });
        FloatingTools::showRequestedAtLaunch();
        QObject::disconnect(connection);
        EXPECT_EQ(shown, c.shown);
        for (auto tool : FloatingToolIDs::hostedCases())
            FloatingTools::host(tool).close();
    }
    EXPECT_EQ(FloatingTools::host(FloatingToolID::calculator).allPanels().size(), 1);
}

TEST_F(FloatingLaunchTest, UnknownToolNamesAreReportedInOneLine)
{
    setArguments({"--show-floating=Timer,timer", "--show-floating=nope", "--show-floating=mouse"});
    sim.log->entries.clear();
    FloatingTools::showRequestedAtLaunch();
    QStringList warnings;
    for (const auto& entry : sim.log->entries) {
        if (entry.level == Platform::Log::Level::warning)
            warnings << entry.message;
    }
    EXPECT_EQ(warnings, QStringList{QStringLiteral("--show-floating= names no tool: Timer, nope")});
    setArguments({"--show-floating=timer"});
    sim.log->entries.clear();
    FloatingTools::showRequestedAtLaunch();
    for (const auto& entry : sim.log->entries)
        EXPECT_NE(entry.level, Platform::Log::Level::warning) << entry.message.toStdString();
}

TEST_F(FloatingLaunchTest, FrameLinesDescribeEveryHostedTool)
{
    FloatingTools::host(FloatingToolID::timer).show();
    const QList<QByteArray> lines = FloatingTools::frameDiagnostics().split('\n');
    // A line a hosted tool, and the final line feed.
    ASSERT_EQ(lines.size(), FloatingToolIDs::hostedCases().size() + 1);
    EXPECT_EQ(lines[0], "FLOATDIAG frame calculator panel=- objects=-");
    EXPECT_EQ(lines[3],
              "FLOATDIAG frame timer panel={{572, 330}, {296, 216}} objects={{600, 358}, {240, "
              "160}}");
    EXPECT_EQ(lines[9], "FLOATDIAG frame mouse panel=- objects=-");
    EXPECT_TRUE(lines.last().isEmpty());
}

// Settings opened from a tool are checked over the app's own opener (tests/Settings,
// AppReachTests): a test opener here would hide an app that installs none.
TEST_F(FloatingLaunchTest, WithoutAnOpenerSettingsAreOnlyNoted)
{
    FloatingTools::openSettings(FloatingToolID::timer);
    EXPECT_TRUE(sim.log->messages(QStringLiteral("launch"))
                    .contains(QStringLiteral("FloatingTools.openSettings(for: timer)")));
}

} // namespace
