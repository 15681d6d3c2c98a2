#include "SelfCheck/SuiteConditions.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "KavoListKit/KavoListCategory.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"

#include <QApplication>
#include <QWidget>

namespace FloatingCalculatorSelfTest {

namespace {

constexpr int clipCardLimit = 40;

bool clipboardHasPanel()
{
    const FloatingToolHost* host = FloatingTools::existingHost(FloatingToolID::clipboard);
    return host && host->panel();
}

} // namespace

std::optional<Platform::Screens::Screen> firstScreenIntersecting(const Platform::ScreenRect& rect)
{
    return firstWhere(Platform::screens().screens(),
                      [&rect](const auto& screen) { return screen.frame.intersects(rect); });
}

std::optional<Platform::Screens::Screen> firstScreenHoldingCentre(const Platform::ScreenRect& rect)
{
    const Platform::ScreenPoint centre{rect.midX(), rect.midY()};
    return firstWhere(Platform::screens().screens(),
                      [&centre](const auto& screen) { return screen.frame.contains(centre); });
}

QWidget* firstWindowAtLevel(int level)
{
    const auto& panels = Platform::panelWindows();
    const auto found = firstWhere(QApplication::topLevelWidgets(), [&](QWidget* window) {
        return window->isVisible() && !qobject_cast<FloatingPanel*>(window) &&
               panels.level(window) == level;
    });
    return found.value_or(nullptr);
}

int clipCards()
{
    if (!clipboardHasPanel())
        return 0;
    int count = 0;
    for (int index = 0; index < clipCardLimit; ++index)
        if (FloatingTestFrames::frame(QStringLiteral("clipboard.card.") + QString::number(index)))
            ++count;
    return count;
}

bool allCategoryCapsulesRecorded()
{
    if (!clipboardHasPanel())
        return false;
    return allWhere(allKavoListCategories, [](KavoListCategory category) {
        return FloatingTestFrames::frame(QStringLiteral("clipboard.category.") + rawValue(category))
            .has_value();
    });
}

bool isOwnShelfItem(const MenuBarItemID& id)
{
    return id.bundleID.startsWith(QStringLiteral("com.tolvane.module.")) ||
           id.bundleID.startsWith(QStringLiteral("com.varnoli.tolvane"));
}

bool cpuStayedFlat(double before, double after)
{
    return after < before + std::max(0.15 * before, 0.5);
}

bool within(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString text(const std::optional<Platform::ScreenRect>& frame)
{
    return frame ? CheckText::frame(*frame) : QStringLiteral("-");
}

QString text(std::optional<int> value, int missing)
{
    return QString::number(value.value_or(missing));
}

QString zText(const QWidget* window, int missing)
{
    return text(zIndex(window), missing);
}

QString kindsText(const QList<ClipKind>& kinds)
{
    QStringList names;
    for (ClipKind kind : kinds)
        names.append(ClipKinds::rawValue(kind));
    return CheckText::quotedList(names);
}

QString millisecondsText(double seconds)
{
    return QString::asprintf("%.1f ms", seconds * 1000);
}

QString cpuText(double after, double before)
{
    return QString::asprintf("%.2f%% vs %.2f%%", after, before);
}

QString dockItemsText(const QList<KavoDockItem>& items)
{
    QStringList titles;
    for (const KavoDockItem& item : items)
        titles.append(item.displayName());
    return titles.join(QStringLiteral(", "));
}

QString indicesText(const QList<int>& indices)
{
    QStringList numbers;
    for (int index : indices)
        numbers.append(QString::number(index));
    return numbers.join(u',');
}

QString writersText(const QStringList& writers)
{
    return writers.join(QStringLiteral(" | "));
}

} // namespace FloatingCalculatorSelfTest
