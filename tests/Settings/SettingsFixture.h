#pragma once

// A fresh app model over simulated services, with the settings window forgotten between tests.

#include "App/AppTestFixture.h"
#include "App/SettingsBridge.h"
#include "App/SettingsHomeView.h"
#include "App/SettingsWindow.h"

#include <QAccessible>
#include <QWidget>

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

// What a control shows and a screen reader reads of its text: the toolkit takes a lone "&" for
// a mnemonic marker and drops it, so "Weather & Calendar" set as is reads "Weather  Calendar".
inline QString shownText(QWidget* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

namespace Platform {
inline void PrintTo(const ScreenPoint& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}
} // namespace Platform
