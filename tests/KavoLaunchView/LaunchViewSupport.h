#pragma once

// The launcher's views over a state of the test's own (never the shared one, whose defaults
// would outlive the test's simulated platform), shown in the KavoLaunch host.

#include "../KavoLaunch/KavoLaunchTestSupport.h"

#include "Files/FileThumbnails.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "KavoLaunch/FloatingKavoLaunchView.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/RecentDocuments.h"

#include <QTest>
#include <QThreadPool>

class LaunchViewTest : public KavoLaunchTest {
protected:
    void SetUp() override
    {
        KavoLaunchTest::SetUp();
        sim.displaySleep->asleep = true; // panels open and close without animation
        FileThumbnails::resetForTesting();
        FloatingTestFrames::resetForTesting();
        defaults().setBool(LaunchFavorites::seededKey, true);
        favorites = std::make_unique<LaunchFavorites>(defaults());
        state =
            std::make_unique<FloatingLaunchState>(*favorites, std::make_unique<RecentDocuments>());
    }
    void TearDown() override
    {
        FloatingTools::resetForTesting();
        state.reset();
        FolderIndex::waitForBackgroundWorkForTesting();
        QCoreApplication::processEvents();
        FloatingToolSettings::resetSharedForTesting();
        ThemeStore::resetSharedForTesting();
        FileThumbnails::resetForTesting();
        FloatingTestFrames::resetForTesting();
        KavoLaunchTest::TearDown();
    }
    FloatingToolHost& showLauncher()
    {
        FloatingLaunchState* s = state.get();
        FloatingTools::configure(
            {{FloatingToolID::kavoLaunch,
              [s] {
                  return new FloatingKavoLaunchView(
                      *s, FloatingTools::host(FloatingToolID::kavoLaunch).layout());
              },
              [s](const QKeyEvent& e) { return s->handleKey(e); },
              {},
              {}}});
        auto& host = FloatingTools::host(FloatingToolID::kavoLaunch);
        host.show();
        return host;
    }
    FloatingKavoLaunchView* view() const
    {
        auto* host = FloatingTools::existingHost(FloatingToolID::kavoLaunch);
        if (!host || !host->panel())
            return nullptr;
        return host->panel()->findChild<FloatingKavoLaunchView*>();
    }
    static bool hasFrame(const QString& name)
    {
        return FloatingTestFrames::frame(name).has_value();
    }
    static bool waitFrame(const QString& name)
    {
        return QTest::qWaitFor([&] { return hasFrame(name); }, 5000);
    }

    std::unique_ptr<LaunchFavorites> favorites;
    std::unique_ptr<FloatingLaunchState> state;
};
