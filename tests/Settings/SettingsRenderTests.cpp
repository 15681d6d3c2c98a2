#include "App/AppModel.h"
#include "App/SettingsGeneralPane.h"
#include "App/SettingsRootView.h"
#include "Settings/SettingsFixture.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

// Renders the home page and the General pane as the README shows them. With
// TOLVANE_RENDER_DOCS set the pictures go to docs/, otherwise to a scratch folder.
TEST_F(SettingsFixture, RendersTheHomeGridAndTheGeneralPage)
{
    setIdentity(shipping);
    configuredModel();
    SettingsBridge::open();
    SettingsWindow* window = SettingsBridge::window();
    window->resize(560, 900);
    auto* home = qobject_cast<SettingsHomeView*>(window->rootView().page());
    ASSERT_NE(home, nullptr);

    const QString folder = qEnvironmentVariableIsSet("TOLVANE_RENDER_DOCS")
                               ? QStringLiteral(TOLVANE_DOCS_DIR)
                               : scratch.path();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QPixmap whole = window->grab();
    const QPixmap general = home->general().grab();
    EXPECT_FALSE(whole.isNull());
    EXPECT_FALSE(general.isNull());
    ASSERT_TRUE(whole.save(QDir(folder).filePath(QStringLiteral("settings-home.png"))));
    ASSERT_TRUE(general.save(QDir(folder).filePath(QStringLiteral("settings-general.png"))));
    EXPECT_EQ(QImage(QDir(folder).filePath(QStringLiteral("settings-home.png"))).width(), 560);
}
