// Every welcome step rendered headless in the light and the dark appearance: each text of the
// window reads against what lies behind it (the WCAG contrast ratio of its ink on its
// background, at least 4.5:1), measured on the rendered pixels over a dark and a light desktop.

#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingPermissions.h"
#include "Platform/Appearance.h"
#include "Support/SimPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FloatingLookPanels/TextContrast.h"

namespace {

class OnboardingContrastTest : public SimPlatformTest {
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
    QTemporaryDir store;
};

} // namespace

TEST_F(OnboardingContrastTest, EveryWelcomeStepsTextReadsInBothAppearances)
{
    using Override = Platform::Appearance::Override;
    for (const bool dark : {false, true}) {
        // The window is built in the light look and the desktop then turns dark (or back), as
        // when the desktop's answer comes after the welcome opened.
        Platform::appearance().setOverride(dark ? Override::light : Override::dark);
        OnboardingController::shared().showWelcome(WelcomeStep::welcome);
        Platform::appearance().setOverride(dark ? Override::dark : Override::light);
        for (const WelcomeStep step : WelcomeSteps::allCases()) {
            OnboardingController::shared().showWelcome(step);
            if (step == WelcomeStep::welcome)
                Platform::appearance().setOverride(dark ? Override::dark : Override::light);
            for (int i = 0; i < 4; ++i)
                QApplication::processEvents();
            auto* panel = OnboardingController::shared().panel();
            ASSERT_NE(panel, nullptr);
            const QImage content = panel->grab().toImage();
            for (const QColor desktop : {QColor(0x10, 0x10, 0x14), QColor(0xF0, 0xF0, 0xF0)}) {
                QImage shown(content.size(), QImage::Format_ARGB32);
                shown.setDevicePixelRatio(content.devicePixelRatio());
                shown.fill(desktop);
                QPainter(&shown).drawImage(0, 0, content);
                for (auto* label : panel->findChildren<QLabel*>()) {
                    if (!label->isVisibleTo(panel) || label->text().trimmed().isEmpty())
                        continue;
                    if (label->parentWidget() &&
                        label->parentWidget()->objectName() == QStringLiteral("onboarding.stage"))
                        continue;
                    const QRect area(label->mapTo(panel, QPoint(0, 0)), label->size());
                    const QRect pixels(area.topLeft() * content.devicePixelRatio(),
                                       area.size() * content.devicePixelRatio());
                    SCOPED_TRACE(QStringLiteral("%1, step %2, \"%3\"")
                                     .arg(dark ? "dark" : "light")
                                     .arg(int(step))
                                     .arg(label->text().left(40))
                                     .toStdString());
                    EXPECT_GE(TextContrast::inkContrast(shown, pixels), 4.5);
                }
                for (auto* button : panel->findChildren<QAbstractButton*>()) {
                    if (!button->isVisibleTo(panel) || button->text().isEmpty() ||
                        !button->isEnabled())
                        continue;
                    const QRect area(button->mapTo(panel, QPoint(0, 0)), button->size());
                    SCOPED_TRACE(QStringLiteral("%1, step %2, button \"%3\"")
                                     .arg(dark ? "dark" : "light")
                                     .arg(int(step))
                                     .arg(button->text())
                                     .toStdString());
                    const QRect pixels(area.topLeft() * content.devicePixelRatio(),
                                       area.size() * content.devicePixelRatio());
                    EXPECT_GE(TextContrast::inkContrast(shown, pixels.adjusted(4, 4, -4, -4)), 4.5);
                }
            }
        }
    }
}
