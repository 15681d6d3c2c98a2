#include "FloatingTestSupport.h"

#include "Floating/Panels/CloseAfterUse.h"
#include "Floating/Panels/FloatingToolSurroundings.h"

namespace {

using Platform::ScreenPoint;

class CloseAfterUseTest : public FloatingTest {
protected:
    Platform::sim::MemoryUserDefaults& defaults() { return sim.defaults->standardSuite; }
};

TEST_F(CloseAfterUseTest, OnUnlessABooleanFalseIsStored)
{
    const QString key = QStringLiteral("desktop.closeAfterUse");
    const struct {
        const char* name;
        std::optional<QJsonValue> stored;
        bool on;
    } cases[] = {
        {"nothing stored", std::nullopt, true},
        {"switched off", false, false},
        {"switched on", true, true},
        {"a text", QStringLiteral("false"), true},
        {"a number", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().values = {};
        if (c.stored)
            defaults().values.insert(key, *c.stored);
        EXPECT_EQ(CloseAfterUse::isOn(FloatingToolID::desktop), c.on);
    }
    defaults().values.insert(QStringLiteral("kavoLaunch.closeAfterUse"), false);
    EXPECT_FALSE(CloseAfterUse::isOn(FloatingToolID::kavoLaunch));
}

TEST_F(CloseAfterUseTest, AnAcceptedDragOutsideTheToolClosesIt)
{
    sim.displaySleep->asleep = true; // closes at once
    FloatingTools::configure({{FloatingToolID::desktop,
                               [] {
                                   return new Recorder({520, 120});
                               },
                               {},
                               {},
                               {}}});
    auto& desktop = FloatingTools::host(FloatingToolID::desktop);
    // The Desktop tool sits along the top: content (460, 740, 520, 120), panel 28 larger.
    const ScreenPoint onPlate{500, 800};
    const ScreenPoint inMargin{440, 800};
    const ScreenPoint elsewhere{100, 100};
    const struct {
        const char* name;
        bool switchOn;
        bool accepted;
        ScreenPoint at;
        bool closes;
    } cases[] = {
        {"accepted elsewhere", true, true, elsewhere, true},
        {"refused by the target", true, false, elsewhere, false},
        {"dropped back on the tool", true, true, onPlate, false},
        {"dropped in the transparent margin", true, true, inMargin, true},
        {"switched off", false, true, elsewhere, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().values.insert(QStringLiteral("desktop.closeAfterUse"), c.switchOn);
        desktop.show();
        // The hit region of the tool's plate, in content coordinates (y down).
        desktop.panel()->regions().setShape(QStringLiteral("plate"), QRectF(28, 28, 520, 120), 12);
        CloseAfterUse::dragEnded(FloatingToolID::desktop, c.accepted, c.at);
        EXPECT_EQ(!desktop.panel()->isVisible(), c.closes);
    }

    // On another Space the host is not visible: nothing happens there.
    defaults().values.insert(QStringLiteral("desktop.closeAfterUse"), true);
    desktop.show();
    FloatingToolSpaces::install(
        std::make_shared<ScriptedFloatingToolSpaces>([](const QWidget*) { return false; }));
    CloseAfterUse::dragEnded(FloatingToolID::desktop, true, elsewhere);
    EXPECT_TRUE(desktop.panel()->isVisible());
}

} // namespace
