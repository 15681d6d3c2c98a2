#include "Onboarding/DemoPlayer.h"
#include "Onboarding/DesktopDemo.h"
#include "Onboarding/DevicesDemo.h"
#include "Onboarding/ExpansionDemo.h"
#include "Onboarding/FrameScene.h"
#include "Onboarding/OnboardingFrames.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/SettingsPaneDemo.h"

#include "Floating/Pieces/HintCapsule.h"
#include "Support/SimPlatform.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

class FrameSceneTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        QFile manifest(folder.filePath(QStringLiteral("manifest.json")));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        // A 400 × 200 frame with two rectangles and a point.
        manifest.write(R"({"calc-tape": {"points": {"key": [0.5, 0.5]},
            "rects": {"left": [[0, 0], [0.25, 0.5]], "right": [[0.75, 0.5], [0.25, 0.5]]},
            "size": [400, 200]}})");
        manifest.close();
        QImage picture(400, 200, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("calc-tape-light.png"))));
        OnboardingFramesFolder::install(
            std::make_shared<FixedOnboardingFramesFolder>(folder.path()));
        OnboardingFrames::resetForTesting();
    }
    void TearDown() override
    {
        OnboardingFramesFolder::install(nullptr);
        OnboardingFrames::resetForTesting();
        OnboardingMotion::setReduceMotionOverride(std::nullopt);
        SimPlatformTest::TearDown();
    }
    static FrameCue cue(std::optional<QString> ring, std::optional<QString> caption = {})
    {
        FrameCue c;
        c.frame = QStringLiteral("calc-tape");
        c.ring = std::move(ring);
        c.caption = std::move(caption);
        return c;
    }
    void later(int milliseconds)
    {
        sim.clock->nowValue = sim.clock->nowValue.addMSecs(milliseconds);
    }

    QTemporaryDir folder;
};

TEST_F(FrameSceneTest, AScenewithoutCuesDrawsNothingAndNeverSteps)
{
    FrameScene scene({}, 2200);
    scene.resize(400, 300);
    scene.show();
    EXPECT_FALSE(scene.currentCue());
    EXPECT_FALSE(scene.player()->isRunning());
    QImage drawn(scene.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    scene.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(drawn.pixelColor(200, 150).alpha(), 0);
}

TEST_F(FrameSceneTest, TheRingGlidesBetweenRectanglesWhileTheCaptionSwitchesAtOnce)
{
    // The scene is 400 × 200, so the frame is drawn at its own size (F = the whole scene).
    FrameScene scene({cue(QStringLiteral("left"), QStringLiteral("First")),
                      cue(QStringLiteral("right"), QStringLiteral("Second"))},
                     2200);
    scene.resize(400, 200);
    scene.show();
    const QRectF left(-4, -4, 108, 108);
    const QRectF right(296, 96, 108, 108);
    EXPECT_EQ(scene.ringRect(), left);
    const auto captionText = [&] {
        const auto labels = scene.captionRow()->findChildren<QLabel*>();
        return labels.isEmpty() ? QString() : labels.first()->text();
    };
    EXPECT_EQ(captionText(), QStringLiteral("First"));

    scene.player()->tick();
    EXPECT_EQ(captionText(), QStringLiteral("Second")) << "the caption takes no part in the glide";
    EXPECT_EQ(scene.ringRect(), left) << "the ring starts where it was";
    later(200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.player()->transition() > 0; }, 1000));
    const QRectF between = *scene.ringRect();
    EXPECT_GT(between.x(), left.x());
    EXPECT_LT(between.x(), right.x());
    later(1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.player()->transition() == 1.0; }, 1000));
    EXPECT_EQ(scene.ringRect(), right);
}

TEST_F(FrameSceneTest, NamesMissingFromTheRecordDrawNoRingOrPointerButKeepTheKeyHint)
{
    FrameCue missing = cue(QStringLiteral("nowhere"));
    missing.pointer = QStringLiteral("nowhere");
    missing.keys = FrameCue::Keys{QStringLiteral("Paste"), std::nullopt};
    FrameCue noFrame;
    noFrame.ring = QStringLiteral("left");
    noFrame.pointer = QStringLiteral("key");
    for (const FrameCue& c : {missing, noFrame}) {
        FrameScene scene({c}, 2200);
        scene.resize(400, 200);
        scene.show();
        EXPECT_FALSE(scene.ringRect());
        EXPECT_FALSE(scene.pointerPoint());
    }
    FrameScene scene({missing}, 2200);
    scene.show();
    const auto hints = scene.captionRow()->findChildren<HintCapsule*>();
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints.first()->text(), QStringLiteral("Paste"));
    EXPECT_FALSE(hints.first()->shortcut());
}

TEST_F(FrameSceneTest, AClickRestsThePointerTipOnItsPointAndReducedMotionShowsTheLastCue)
{
    FrameCue click = cue(std::nullopt);
    click.pointer = QStringLiteral("key");
    click.click = true;
    OnboardingMotion::setReduceMotionOverride(true);
    FrameScene scene({cue(QStringLiteral("left")), click}, 2200);
    scene.resize(800, 400);
    scene.show();
    EXPECT_EQ(scene.currentCue(), click);
    // 1.6 times 400 × 200 centred in 800 × 400: F = (80, 40, 640, 320).
    EXPECT_EQ(scene.pointerPoint(), QPointF(400, 200));
}

TEST_F(FrameSceneTest, EveryPictureIsDecodedWhenTheSceneIsMadeAndNeverOnACueChange)
{
    FrameScene scene({cue(QStringLiteral("left")), cue(QStringLiteral("right"))}, 2200);
    scene.resize(880, 660);
    scene.show();
    const int decoded = OnboardingFrames::decodeCount();
    for (int i = 0; i < 4; ++i) {
        scene.player()->tick();
        scene.repaint();
    }
    EXPECT_EQ(OnboardingFrames::decodeCount(), decoded);
}

TEST(OnboardingDemos, TheTypedTextFollowsThePhase)
{
    struct Case {
        QString shortcut;
        int phase;
        QString text;
        bool caret;
    };
    const QString lead = QStringLiteral("See you soon \u2014 ");
    const QString rocket = QStringLiteral("\U0001F680x");
    const Case cases[] = {
        {QStringLiteral("omw"), 0, lead, true},
        {QStringLiteral("omw"), 1, lead + u'o', true},
        {QStringLiteral("omw"), 2, lead + QStringLiteral("omw"), true},
        {QStringLiteral("omw"), 3, lead + QStringLiteral("On my way! "), false},
        {QStringLiteral("omw"), -1, lead + QStringLiteral("On my way! "), false},
        {rocket, 1, lead + QStringLiteral("\U0001F680"), true},
        {QString(), 1, lead, true},
        {QString(), 2, lead, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        EXPECT_EQ(ExpansionDemo::typed(c.shortcut, QStringLiteral("On my way!"), c.phase), c.text);
        EXPECT_EQ(ExpansionDemo::showsCaret(c.phase), c.caret);
    }
}

TEST(OnboardingDemos, CapturedFramesArePlacedOnTheDesktopAndOnTheDevices)
{
    struct Case {
        const char* what;
        const char* name;
        QSizeF frame;
        QSizeF desktop;
        QRectF expected;
    };
    // A 620 × 270 desktop: bar 17.55 pt high.
    const double M = 0.065 * 270;
    const Case cases[] = {
        {"a small bar frame is enlarged 1.2 times and hangs under the bar",
         "nav-main",
         {100, 50},
         {620, 270},
         {620 - 4.2 * M - 60, M + 6, 120, 60}},
        {"a wide bar frame is scaled down and pushed left to stay 6 pt inside",
         "nav-main",
         {700, 60},
         {620, 270},
         {620 - 570.4 - 6, M + 6, 570.4, 60 * 570.4 / 700}},
        {"another frame is centred below the bar",
         "calc-tape",
         {100, 50},
         {620, 270},
         {250, M + (270 - M - 60) / 2, 120, 60}},
        {"a short desktop keeps a 16 pt bar",
         "calc-tape",
         {100, 50},
         {200, 100},
         {(200 - 100 * 1.2) / 2, 16 + (100 - 16 - 60) / 2, 120, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF at =
            DesktopDemo::framePlacement(QString::fromLatin1(c.name), c.frame, c.desktop);
        EXPECT_NEAR(at.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(at.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(at.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(at.height(), c.expected.height(), 1e-9);
    }
    EXPECT_EQ(DevicesDemo::deviceSize({100, 100}, {1000, 1000}), QSizeF(140, 140));
    EXPECT_EQ(DevicesDemo::deviceSize({400, 200}, {200, 200}), QSizeF(200, 100));
}

class SettingsPaneDemoTest : public SimPlatformTest {};

TEST_F(SettingsPaneDemoTest, AGrantedPermissionStaysOnAndAnUngrantedOneClicksItOn)
{
    SettingsPaneDemo granted(OnboardingPermission::calendars, true);
    granted.show();
    EXPECT_FALSE(granted.player());
    EXPECT_TRUE(granted.look().on);
    EXPECT_FALSE(granted.look().pointer);

    SettingsPaneDemo asking(OnboardingPermission::accessibility, false);
    asking.show();
    std::vector<std::pair<bool, bool>> seen;
    for (int i = 0; i < 3; ++i) {
        seen.emplace_back(asking.look().on, asking.look().pointer);
        asking.player()->tick();
    }
    EXPECT_EQ(seen,
              (std::vector<std::pair<bool, bool>>{{false, false}, {false, true}, {true, true}}));
}

} // namespace
