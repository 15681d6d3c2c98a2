#pragma once

// A fresh app model over simulated services, with the settings window forgotten between tests.

#include "App/AppTestFixture.h"
#include "App/SettingsBridge.h"
#include "App/SettingsHomeView.h"
#include "App/SettingsWindow.h"

class SettingsFixture : public AppTestFixture {
protected:
    static inline const QString shipping = QStringLiteral("com.varnoli.tolvane");
    static inline const QString other = QStringLiteral("com.varnoli.check");

    void SetUp() override
    {
        AppTestFixture::SetUp();
        setIdentity(other);
        SettingsHomeView::resetTilesForTesting();
    }
    void TearDown() override
    {
        SettingsBridge::resetForTesting();
        SettingsHomeView::resetTilesForTesting();
        AppTestFixture::TearDown();
    }
    AppModel& configuredModel()
    {
        AppModel& model = AppModel::shared();
        SettingsBridge::configure(&model);
        return model;
    }
};

namespace Platform {
inline void PrintTo(const ScreenPoint& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}
} // namespace Platform
