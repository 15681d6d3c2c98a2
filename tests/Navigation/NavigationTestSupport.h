#pragma once

// A fixture for the navigation and the global shortcuts: every platform service simulated,
// every tool wired to a plain content view, fresh shared objects per test and the tool
// switches as plain values a test flips.

#include "Floating/FloatingTestSupport.h"
#include "Floating/StatusItems/HoverHints.h"
#include "Floating/StatusItems/StatusItems.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/CapsuleNavigationHost.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/GlobalShortcutsHost.h"
#include "Navigation/NavigationLinks.h"

#include <map>

class NavigationTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        QList<FloatingTools::Wiring> wirings;
        for (auto tool : FloatingToolIDs::hostedCases())
            wirings.append({tool, [] { return new Recorder(QSize(240, 160)); }, {}, {}, {}});
        FloatingTools::configure(wirings);
        auto& s = NavigationLinks::shared().switches;
        for (auto* member : {&s.clipboard, &s.kavoList, &s.calendar, &s.weather, &s.calculator,
                             &s.currency, &s.worldClock, &s.timer, &s.desktop, &s.kavoLaunch,
                             &s.keyboardSounds, &s.mouseSounds}) {
            on_[member] = true;
            *member = [this, member] { return on_.at(member); };
        }
    }
    void TearDown() override
    {
        CapsuleNavigation::resetSharedForTesting();
        GlobalShortcuts::resetSharedForTesting();
        HoverHints::resetSharedForTesting();
        StatusItems::resetSharedForTesting();
        NavigationLinks::shared().reset();
        FloatingTest::TearDown();
    }

    // Flips one switch and tells the navigation, as the app does.
    void setOn(std::function<bool()> NavigationLinks::Switches::*member, bool on)
    {
        on_[&(NavigationLinks::shared().switches.*member)] = on;
        NavigationLinks::shared().switchesChanged();
    }
    void setAllOff()
    {
        for (auto& [member, value] : on_)
            value = false;
        NavigationLinks::shared().switchesChanged();
    }
    void advance(double seconds)
    {
        sim.clock->nowValue = sim.clock->nowValue.addMSecs(qint64(seconds * 1000));
    }

    std::map<std::function<bool()>*, bool> on_;
};
