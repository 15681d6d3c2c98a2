// Every floating tool's panel of the shipping app and every page of the settings window, on a
// light and on a dark desktop: each text reads at 4.5:1 or better against what lies right
// behind it. The panels are drawn as a compositor shows them, over a busy picture of other
// windows and over a plain white and a plain black one, so a surface too thin to hold its
// text off what is behind it shows here.
#include "TextContrast.h"

#include "App/FloatingToolsSetup.h"
#include "App/SettingsPages.h"
#include "App/SettingsRootView.h"
#include "AppSupport/SettingsTab.h"
#include "Calculator/CalculatorModel.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Platform/Platform.h"
#include "Platform/linux/xdg/ThemeSymbols.h"
#include "Platform/sim/SimAppearance.h"
#include "Platform/sim/SimScreenshots.h"
#include "Platform/sim/SimWindowing.h"
#include "Settings/SettingsFixture.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

constexpr double readable = 4.5;

// A currency's flag is a picture drawn from the colour emoji font, not words: its blue and
// yellow are the flag's own, and what it needs is to be told apart from the card, not 4.5:1.
bool isFlag(const QString& text)
{
    const QList<uint> points = text.trimmed().toUcs4();
    return !points.isEmpty() && std::all_of(points.begin(), points.end(), [](uint c) {
        return c >= 0x1F1E6 && c <= 0x1F1FF; // the regional indicators a flag is spelled with
    });
}

class PanelContrastTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        setIdentity(shipping);
        desktop = scratch.filePath(QStringLiteral("Desktop"));
        QDir().mkpath(desktop);
    }
    void TearDown() override
    {
        sim.appearance->setDark(false);
        SettingsFixture::TearDown();
    }

    // Keeps what was drawn for a look at it: FLOATING_CONTRAST_PICTURES names the folder.
    static void keep(const QImage& picture, const QString& name)
    {
        const QByteArray folder = qgetenv("FLOATING_CONTRAST_PICTURES");
        if (!folder.isEmpty())
            picture.save(QString::fromLocal8Bit(folder) + u'/' + name + QStringLiteral(".png"));
    }

    static void settle() { TextContrast::settle(); }

    QString desktop;
};

TEST_F(PanelContrastTest, EveryPanelsTextReadsOverABusyDesktopInBothAppearances)
{
    // Under a compositor that blurs, the veil stays translucent: drawn here over sharp
    // pictures, the worst a blur can leave behind. Without one the veil is opaque.
    sim.panelWindows->setBlurs(true);
    AppModel& model = configuredModel();
    FloatingToolsSetup::configure(model);
    FloatingDesktopState::shared().useFolderForTesting(desktop);
    // A kept sum on the tape, and on the Desktop the Screenshots category open under a Capture
    // that found nothing to capture with: the texts that were hard to read.
    for (const auto button :
         {CalculatorButton::digit(4), CalculatorButton::digit(0),
          CalculatorButton(CalculatorButton::Kind::add), CalculatorButton::digit(4),
          CalculatorButton::digit(4), CalculatorButton(CalculatorButton::Kind::equals)})
        model.calculator().press(button);
    model.calculator().setShowsFloatingTape(true);
    const QSize desktopSize(1600, 1000);
    const QImage backdrop = TextContrast::busyBackdrop(desktopSize);
    // Behind a panel may lie anything from a black terminal to a white page.
    const QList<QImage> backdrops{backdrop, TextContrast::plainBackdrop(desktopSize, Qt::white),
                                  TextContrast::plainBackdrop(desktopSize, Qt::black)};

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        sim.appearance->setDark(dark);
        for (const FloatingToolID tool : FloatingToolIDs::hostedCases()) {
            const QString name = FloatingToolIDs::rawValue(tool);
            SCOPED_TRACE(name.toStdString());
            auto& host = FloatingTools::host(tool);
            host.show();
            if (tool == FloatingToolID::desktop) {
                FloatingDesktopState::shared().select(FileCategory::screenshots);
                sim.screenshots->available = false;
                FloatingDesktopState::shared().capture();
            }
            settle();
            QWidget* panel = host.panel();
            ASSERT_NE(panel, nullptr);
            const auto readings = TextContrast::lowestReadings(panel, backdrops);
            keep(TextContrast::over(panel->grab().toImage(), backdrop),
                 name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
            QStringList faults;
            for (const auto& r : readings) {
                if (!isFlag(r.text))
                    faults << TextContrast::below({r}, readable);
            }
            EXPECT_EQ(faults, QStringList());
            if (tool == FloatingToolID::calculator) {
                const auto* sum = panel->findChild<QLabel*>(QStringLiteral("tape.result"));
                ASSERT_NE(sum, nullptr);
                EXPECT_EQ(sum->text(), QStringLiteral("= 84"));
                // The sum's own ink against the tape right behind it.
                const QImage picture = TextContrast::over(panel->grab().toImage(), backdrop);
                const QRect area(sum->mapTo(panel, QPoint(0, 0)), sum->size());
                QRgb ink = picture.pixel(area.center());
                double best = 1;
                const QRgb ground = picture.pixel(area.topLeft() + QPoint(2, 1));
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        if (TextContrast::ratio(picture.pixel(x, y), ground) > best) {
                            best = TextContrast::ratio(picture.pixel(x, y), ground);
                            ink = picture.pixel(x, y);
                        }
                EXPECT_GE(best, readable)
                    << "the tape's sum " << std::hex << ink << " on " << ground;
            }
            if (tool == FloatingToolID::desktop) {
                FloatingDesktopState::shared().select(std::nullopt);
                sim.screenshots->available = true;
            }
            host.close();
            settle();
        }
    }
}

TEST_F(PanelContrastTest, TheSettingsWindowFollowsTheDesktopsAppearance)
{
    // The icons come from the desktop's theme, as in the app: the toolkit's own stand-ins
    // (a green arrow) read well where the theme's do not.
    Platform::Services desktopIcons;
    desktopIcons.symbols = std::make_shared<Platform::linux_backend::ThemeSymbols>();
    Platform::install(desktopIcons);
    Platform::symbols().themeIcon(QStringLiteral("chevron.left"));
    AppModel& model = configuredModel();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        sim.appearance->setDark(dark);
        SettingsBridge::open();
        SettingsWindow* window = SettingsBridge::window();
        ASSERT_NE(window, nullptr);
        window->resize(SettingsWindow::initialWidth, SettingsWindow::initialHeight);
        // The window takes the desktop's appearance, as the panels do.
        const double background =
            TextContrast::luminance(window->palette().color(QPalette::Window).rgb());
        if (dark)
            EXPECT_LT(background, 0.1);
        else
            EXPECT_GT(background, 0.6);
        QList<SettingsTab> tabs{SettingsTab::general};
        tabs += SettingsPages::tiles();
        for (const SettingsTab tab : tabs) {
            SCOPED_TRACE(SettingsTabs::title(tab).toStdString());
            model.setSettingsTab(tab);
            settle();
            const QImage page = window->grab().toImage();
            keep(page, QStringLiteral("settings-") + SettingsTabs::title(tab).replace(u' ', u'-') +
                           (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
            // Opaque: the picture behind plays no part.
            const auto readings =
                TextContrast::readings(window, QImage(page.size(), QImage::Format_RGB32));
            EXPECT_FALSE(readings.isEmpty());
            const QStringList faults = TextContrast::below(readings, readable);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
            // The arrow back home beside "Tolvane", on every page but home: a glyph, 3:1 from
            // the window. Its ink is what differs from the same window drawn with an empty
            // icon of the same size, so neither the words nor the layout take part.
            if (tab != SettingsTab::general) {
                auto* root = window->findChild<SettingsRootView*>();
                ASSERT_NE(root, nullptr);
                QPushButton& back = root->backButton();
                const QIcon arrow = back.icon();
                QPixmap blank(back.iconSize());
                blank.fill(Qt::transparent);
                back.setIcon(QIcon(blank));
                const QImage without =
                    window->grab().toImage().convertToFormat(QImage::Format_RGB32);
                back.setIcon(arrow);
                const QImage with = page.convertToFormat(QImage::Format_RGB32);
                const QRect area =
                    QRect(back.mapTo(window, QPoint(0, 0)), back.size()).intersected(with.rect());
                double ink = 1;
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        ink = std::max(ink,
                                       TextContrast::ratio(with.pixel(x, y), without.pixel(x, y)));
                EXPECT_GE(ink, 3.0) << "the arrow back home";
            }
        }
    }
}

} // namespace
