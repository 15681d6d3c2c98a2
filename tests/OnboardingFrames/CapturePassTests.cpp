#include "Onboarding/OnboardingCapturePass.h"

#include "Support/SimPlatform.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using Platform::ScreenPoint;
using Platform::ScreenRect;

TEST(OnboardingCaptureFractions, PointsAndRectsBecomeFractionsOfTheWholeAreaFromItsTopLeft)
{
    // y up on screen: the area's top edge is at y = 300.
    const ScreenRect area{100.4, 99.6, 199.2, 200.2};
    const auto info =
        OnboardingCapturePass::record(area,
                                      {{QStringLiteral("topLeft"), ScreenPoint{100, 300}},
                                       {QStringLiteral("bottomRight"), ScreenPoint{300, 99}},
                                       {QStringLiteral("middle"), ScreenPoint{200, 199.5}}},
                                      {{QStringLiteral("card"), ScreenRect{150, 250, 50, 20.1}}});
    // Widened to whole points: x 100..300, y 99..300.
    EXPECT_EQ(OnboardingCapturePass::integral(area), (ScreenRect{100, 99, 200, 201}));
    EXPECT_EQ(info.size, QSizeF(200, 201));
    EXPECT_EQ(info.points.at(QStringLiteral("topLeft")), QPointF(0, 0));
    EXPECT_EQ(info.points.at(QStringLiteral("bottomRight")), QPointF(1, 1));
    EXPECT_DOUBLE_EQ(info.points.at(QStringLiteral("middle")).y(), 100.5 / 201);
    const QRectF card = info.rects.at(QStringLiteral("card"));
    EXPECT_DOUBLE_EQ(card.x(), 0.25);
    EXPECT_DOUBLE_EQ(card.y(), (300 - 270.1) / 201);
    EXPECT_DOUBLE_EQ(card.width(), 0.25);
    EXPECT_DOUBLE_EQ(card.height(), 20.1 / 201);
}

TEST(OnboardingCaptureFractions, AnAreaWithoutWidthOrHeightRecordsItsSizeAlone)
{
    for (const ScreenRect area : {ScreenRect{10, 10, 0, 50}, ScreenRect{10, 10, 50, 0}}) {
        SCOPED_TRACE(area.description().toStdString());
        const auto info =
            OnboardingCapturePass::record(area, {{QStringLiteral("p"), ScreenPoint{10, 10}}},
                                          {{QStringLiteral("r"), ScreenRect{10, 10, 5, 5}}});
        EXPECT_TRUE(info.points.empty());
        EXPECT_TRUE(info.rects.empty());
        EXPECT_EQ(info.size, QSizeF(area.width, area.height));
        // So the manifest still encodes to finite numbers.
        EXPECT_FALSE(
            OnboardingFrames::encodeManifest({{QStringLiteral("x"), info}}).contains("nan"));
    }
}

class OnboardingCapturePassTest : public SimPlatformTest {
protected:
    void TearDown() override
    {
        OnboardingCapturePass::resetForTesting();
        SimPlatformTest::TearDown();
    }
};

TEST_F(OnboardingCapturePassTest, FinishWithoutCapturesWritesAnEmptyManifestAndCountsNothing)
{
    QTemporaryDir store;
    setEnv(QStringLiteral("APP_STORE"), store.path());
    OnboardingCapturePass::begin();
    OnboardingCapturePass::finish();
    QFile manifest(store.filePath(QStringLiteral("onboarding-frames/manifest.json")));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(manifest.readAll()).object(), QJsonObject());
    EXPECT_TRUE(sim.process->standardOutput.endsWith("ONBOARDINGCAPTURE DONE 0\n"));
}

} // namespace
