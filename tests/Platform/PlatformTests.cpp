#include "Platform/Geometry.h"
#include "Platform/KeyEvents.h"
#include "Platform/Platform.h"
#include "Platform/linux/desktop/LoggedSettingsPanes.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Platform::ScreenRect;
namespace ScreenSpace = Platform::ScreenSpace;

TEST(ScreenSpace, ConvertsBetweenYUpAndQtSpaceBothWays)
{
    struct Case {
        QRectF primary;
        ScreenRect yUp;
        QRectF qt;
    };
    const Case cases[] = {
        // Bottom-left corner of a 1440x900 primary screen.
        {{0, 0, 1440, 900}, {0, 0, 100, 50}, {0, 850, 100, 50}},
        // Top-right corner, where the status bar window sits.
        {{0, 0, 1440, 900}, {1340, 876, 100, 24}, {1340, 0, 100, 24}},
        // A second screen above the primary has y beyond the primary's height.
        {{0, 0, 1440, 900}, {0, 900, 1920, 1080}, {0, -1080, 1920, 1080}},
        // A primary screen that Qt does not place at the origin.
        {{200, 100, 1000, 800}, {10, 20, 30, 40}, {210, 840, 30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yUp.description().toStdString());
        EXPECT_EQ(ScreenSpace::toQt(c.yUp, c.primary), c.qt);
        EXPECT_EQ(ScreenSpace::fromQt(c.qt, c.primary), c.yUp);
        const QPointF corner =
            ScreenSpace::toQt(Platform::ScreenPoint{c.yUp.x, c.yUp.y}, c.primary);
        EXPECT_EQ(corner, c.qt.bottomLeft());
        EXPECT_EQ(ScreenSpace::fromQt(corner, c.primary),
                  (Platform::ScreenPoint{c.yUp.x, c.yUp.y}));
    }
}

TEST(ScreenSpace, DescribesRectsLikeTheFramesInLogs)
{
    EXPECT_EQ(ScreenRect({0, 0, 1440, 900}).description(), QStringLiteral("{{0, 0}, {1440, 900}}"));
    EXPECT_EQ(ScreenRect({-0.0, 12.5, 300, 24.25}).description(),
              QStringLiteral("{{0, 12.5}, {300, 24.25}}"));
}

class ProcessInfoTest : public SimPlatformTest {};

TEST_F(ProcessInfoTest, EmptyVariablesCountAsUnset)
{
    setEnv(QStringLiteral("APP_STORE"), QString());
    setEnv(QStringLiteral("OTHER"), QStringLiteral("x"));
    auto& process = Platform::process();
    EXPECT_EQ(process.environmentValue(QStringLiteral("APP_STORE")), std::nullopt);
    EXPECT_EQ(process.rawEnvironmentValue(QStringLiteral("APP_STORE")), QString());
    EXPECT_EQ(process.environmentValue(QStringLiteral("OTHER")), QStringLiteral("x"));
    EXPECT_EQ(process.environmentValue(QStringLiteral("MISSING")), std::nullopt);
}

TEST_F(ProcessInfoTest, ArgumentsMatchOnlyAsWholeElements)
{
    setArguments({QStringLiteral("--floating-toolsX"), QStringLiteral("--show-floating=timer")});
    auto& process = Platform::process();
    EXPECT_FALSE(process.hasArgument(QStringLiteral("--floating-tools")));
    EXPECT_TRUE(process.hasArgument(QStringLiteral("--floating-toolsX")));
    EXPECT_EQ(process.argumentValue(QStringLiteral("--show-floating=")), QStringLiteral("timer"));
    EXPECT_EQ(process.argumentValue(QStringLiteral("--missing=")), std::nullopt);
}

// The desktop's location page opens as GNOME Settings' "location" panel where that program is
// on the PATH; without it the page cannot open and nothing starts.
TEST_F(SimPlatformTest, TheLocationSettingsPageOpensOnlyWhereTheDesktopHasOne)
{
    const QUrl location(QStringLiteral(
        "x-apple.systempreferences:com.apple.preference.security?Privacy_LocationServices"));
    const QUrl loginItems(
        QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension"));
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QByteArray savedPath = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", savedPath); });
    Platform::linux_backend::LoggedSettingsPanes panes;

    qputenv("PATH", bin.path().toUtf8());
    EXPECT_FALSE(panes.canOpen(location)) << "no settings program";

    QFile program(bin.filePath(QStringLiteral("gnome-control-center")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // PATH holds only this folder, so the script names the tools it needs in full.
    const QByteArray asked = bin.filePath(QStringLiteral("asked")).toUtf8();
    program.write("#!/bin/sh\necho \"$@\" > '" + asked + ".tmp' && /bin/mv '" + asked + ".tmp' '" +
                  asked + "'\n");
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(panes.canOpen(location));
    EXPECT_FALSE(panes.canOpen(loginItems)) << "no other pane has a page here";
    panes.open(location);
    EXPECT_TRUE(waitFor([&] { return QFile::exists(QString::fromUtf8(asked)); }, 10000));
    QFile answer(QString::fromUtf8(asked));
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    EXPECT_EQ(answer.readAll(), "location\n");
}

TEST_F(SimPlatformTest, SecureInputHoldsCountAndEndWithTheLastOne)
{
    const auto& keys = Platform::keyEvents();
    EXPECT_FALSE(keys.isSecureInputActive());
    {
        Platform::KeyEvents::SecureInputHold prompt;
        EXPECT_TRUE(keys.isSecureInputActive());
        {
            Platform::KeyEvents::SecureInputHold selfCheck;
            EXPECT_TRUE(Platform::KeyEvents::isSecureInputHeld());
        }
        EXPECT_TRUE(keys.isSecureInputActive()) << "one hold still lives";
    }
    EXPECT_FALSE(keys.isSecureInputActive());
    EXPECT_FALSE(Platform::KeyEvents::isSecureInputHeld());
}

// The self-check hovers move the pointer and put it back where `pointerLocation` said it was:
// the simulated pointer must be where it was moved, and tell the move monitors.
TEST_F(SimPlatformTest, AMovedPointerIsWhereTheScreensSayAndItsMonitorsHear)
{
    int heard = 0;
    const int token = Platform::pointer().addGlobalMoveMonitor([&] { ++heard; });
    const Platform::ScreenPoint start = Platform::screens().pointerLocation();
    ASSERT_TRUE(Platform::pointer().moveTo({12, 34}));
    EXPECT_EQ(Platform::screens().pointerLocation(), (Platform::ScreenPoint{12, 34}));
    ASSERT_TRUE(Platform::pointer().moveTo(start));
    EXPECT_EQ(Platform::screens().pointerLocation(), start);
    EXPECT_EQ(sim.pointer->moves, (QList<Platform::ScreenPoint>{{12, 34}, start}));
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(sim.pointer->buttons, Qt::NoButton);
    Platform::pointer().removeMonitor(token);
}
