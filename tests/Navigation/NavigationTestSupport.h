#pragma once

// A fixture for the navigation and the global shortcuts: every platform service simulated,
// every tool wired to a plain content view, fresh shared objects per test and the tool
// switches as plain values a test flips.

#include "Floating/FloatingTestSupport.h"
#include "Floating/Pieces/HoverHints.h"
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
        for (const SettingsTab page : switchPages) {
            on_[page] = true;
            NavigationLinks::shared().switches.insert(page, [this, page] { return on_.at(page); });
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
    void setOn(SettingsTab page, bool on)
    {
        on_[page] = on;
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

    // A switch for every page of the list of tools, as the app hands them in (a page whose
    // tool has none is one the navigation never asks about).
    static constexpr SettingsTab switchPages[] = {
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) SettingsTab::page,
#include "AppSupport/Tools.def"
    };
    std::map<SettingsTab, bool> on_;
};
