// Renders the onboarding window's welcome, permissions and calculator pages offscreen in both
// looks: written to docs/ for the README when TOLVANE_RENDER_DOCS is set, otherwise to a
// scratch folder.

#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingPermissions.h"
#include "Onboarding/OnboardingRoot.h"
#include "Platform/Appearance.h"
#include "Support/SimPlatform.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OnboardingRenderTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(store.isValid());
        setEnv(QStringLiteral("APP_STORE"), store.path());
        OnboardingController::resetForTesting();
        OnboardingPermissions::resetForTesting();
        OnboardingScreen::install(
            std::make_shared<FixedOnboardingScreen>(Platform::ScreenRect{0, 0, 1440, 875}));
    }
    void TearDown() override
    {
        OnboardingController::resetForTesting();
        OnboardingPermissions::resetForTesting();
        Platform::appearance().setOverride(Platform::Appearance::Override::none);
        SimPlatformTest::TearDown();
    }
    // The window as shown, on the docs' backdrop; its mean brightness from 0 to 1.
    double save(const QString& name)
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        auto* panel = OnboardingController::shared().panel();
        const QString folder = qEnvironmentVariableIsSet("TOLVANE_RENDER_DOCS")
                                   ? QStringLiteral(TOLVANE_DOCS_DIR)
                                   : scratch.path();
        EXPECT_TRUE(QDir().mkpath(folder));
        // The translucent window as a whole, so its rounded corners stay clear.
        const QPixmap content = panel->grab();
        EXPECT_FALSE(content.isNull());
        QPixmap picture(content.size() + QSize(48, 48));
        picture.fill(QColor(0x6b, 0x7a, 0x8f));
        QPainter(&picture).drawPixmap(24, 24, content);
        EXPECT_TRUE(picture.save(QDir(folder).filePath(name)));
        const QImage image = content.toImage().convertToFormat(QImage::Format_ARGB32);
        double sum = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                sum += qGray(image.pixel(x, y)) / 255.0;
        return sum / ((image.height() / 4.0) * (image.width() / 4.0));
    }

    QTemporaryDir store;
    QTemporaryDir scratch;
};

} // namespace

TEST_F(OnboardingRenderTest, RendersTheWelcomePermissionsAndCalculatorPagesInBothLooks)
{
    using Override = Platform::Appearance::Override;
    struct Page {
        const char* name;
        std::function<void()> show;
    };
    const Page pages[] = {
        {"welcome", [] { OnboardingController::shared().showWelcome(WelcomeStep::welcome); }},
        {"permissions",
         [] { OnboardingController::shared().showWelcome(WelcomeStep::permissions); }},
        {"calculator", [] { OnboardingController::shared().showTour(TourChapter::calculator); }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        Platform::appearance().setOverride(Override::light);
        page.show();
        const double light = save(QStringLiteral("onboarding-%1-light.png").arg(page.name));
        Platform::appearance().setOverride(Override::dark);
        page.show();
        const double dark = save(QStringLiteral("onboarding-%1-dark.png").arg(page.name));
        EXPECT_LT(dark + 0.2, light) << "the dark look is clearly darker";
    }
}
