#include "Floating/Panels/AppearancePalette.h"
#include "Platform/sim/SimAppearance.h"
#include "Platform/sim/SimWindowing.h"
#include "SelfCheck/Snapshot.h"
#include "Support/SimPlatform.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace Snapshot {

namespace {

class SnapshotTest : public SimPlatformTest {
protected:
    QStringList lines() const
    {
        return QString::fromUtf8(sim.process->standardOutput).split(u'\n', Qt::SkipEmptyParts);
    }
};

// Draws two colours, so its picture is no blank.
class TwoColours final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::blue);
    }
};

} // namespace

TEST_F(SnapshotTest, ThePageListPicksNamesWithoutTrimmingOrReordering)
{
    struct Case {
        std::optional<QString> value;
        std::optional<QSet<QString>> filter;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), QSet<QString>()},
        {QStringLiteral("timer,,calendar"), QSet<QString>{"timer", "calendar"}},
        {QStringLiteral(" timer"), QSet<QString>{" timer"}},
        {QStringLiteral("timer,timer"), QSet<QString>{"timer"}},
        {QStringLiteral("Settings"), QSet<QString>{"Settings"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or(QStringLiteral("<unset>")).toStdString());
        EXPECT_EQ(pageFilter(c.value), c.filter);
    }
    EXPECT_EQ(pageOrder().first(), QStringLiteral("clipboard-all"));
    EXPECT_EQ(pageOrder().last(), QStringLiteral("settings"));
    EXPECT_EQ(pageOrder().size(), 12);
}

TEST_F(SnapshotTest, APictureOfOneColourIsBlank)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(isBlank(image));
    image.setPixelColor(3, 3, Qt::blue);
    EXPECT_FALSE(isBlank(image));
    EXPECT_TRUE(isBlank(QImage()));
}

TEST_F(SnapshotTest, ACaptureSaysWhatItWroteAndNeverLeavesAnOldPicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page-light.png"));
    // The retries wait on the clock: let it run.
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout,
                     [this] { sim.clock->nowValue = sim.clock->nowValue.addMSecs(100); });
    ticking.start(1);

    EXPECT_EQ(capture(path, nullptr), Outcome::noWindow);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("page-light-layout.json"))))
        << "no window, no files";

    // A window that draws nothing but its background: no picture, and the stale one is gone.
    {
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("old");
    }
    QWidget plain;
    plain.setAutoFillBackground(true);
    plain.resize(40, 30);
    EXPECT_EQ(capture(path, &plain), Outcome::failed);
    EXPECT_FALSE(QFile::exists(path));

    TwoColours drawn;
    drawn.resize(40, 30);
    const Outcome outcome = capture(path, &drawn);
    EXPECT_TRUE(outcome == Outcome::captured || outcome == Outcome::fallback);
    EXPECT_EQ(QImage(path).size(), QSize(40, 30));

    const QString expectedLast = outcome == Outcome::captured
                                     ? QStringLiteral("SNAPSHOT ") + path
                                     : QStringLiteral("SNAPSHOT ") + path + fallbackNote;
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("SNAPSHOT no window for ") + path,
                                    QStringLiteral("SNAPSHOT failed ") + path, expectedLast}));
}

TEST_F(SnapshotTest, TheAppWideLookOutranksTheDesktopsAndSaysWhenItChanges)
{
    auto& appearance = *sim.appearance;
    QSignalSpy changes(&appearance, &Platform::Appearance::changed);
    using Look = Platform::Appearance::Override;
    appearance.setOverride(Look::dark);
    EXPECT_TRUE(appearance.isDark());
    appearance.setOverride(Look::dark);
    appearance.setDark(true);
    EXPECT_EQ(changes.size(), 2) << "the desktop's own change is still announced";
    appearance.setOverride(Look::light);
    EXPECT_FALSE(appearance.isDark());
    appearance.setOverride(Look::none);
    EXPECT_TRUE(appearance.isDark()) << "back to the desktop's look";
    EXPECT_EQ(changes.size(), 4);
}

TEST_F(SnapshotTest, OrdinaryWindowsTakeTheLookOfThePictureToo)
{
    using Look = Platform::Appearance::Override;
    QWidget settings;
    const QColor desktop = settings.palette().color(QPalette::Window);
    const QColor dark = FloatingStyle::palette(true).color(QPalette::Window);
    ASSERT_NE(desktop, dark);
    setLook(Look::dark);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sim.appearance->isDark());
    EXPECT_EQ(settings.palette().color(QPalette::Window), dark);
    setLook(Look::light);
    QCoreApplication::processEvents();
    EXPECT_EQ(settings.palette().color(QPalette::Window),
              FloatingStyle::palette(false).color(QPalette::Window));
    setLook(Look::none);
    QCoreApplication::processEvents();
    EXPECT_EQ(settings.palette().color(QPalette::Window), desktop);
}

TEST_F(SnapshotTest, ARefusedRunSaysSoAndEndsWithFailure)
{
    setEnv(QStringLiteral("APP_SNAPSHOT"), QStringLiteral("/tmp/never-made"));
    SelfCheckContext context;
    runIfRequested(context);
    EXPECT_EQ(sim.process->standardOutput, refusal);
    EXPECT_EQ(sim.process->exitStatus, 1);
    EXPECT_TRUE(sim.displaySleep->keptAwakeFor.isEmpty());
}

} // namespace Snapshot
