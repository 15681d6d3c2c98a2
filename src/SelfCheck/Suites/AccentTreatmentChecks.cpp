// The background tint and accent suite: how strongly a surface takes on each highlight theme
// at each tint step, in light and in dark, that text and accent icons stay legible on it, and
// that the tint value is stored and held to its range; then pictures of the tools with fixture
// content in both looks, at three tints and in four highlight themes.

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "Clipboard/ClipItem.h"
#include "Clipboard/ClipboardModel.h"
#include "ClipboardHistoryKit/ClipValues.h"
#include "Files/DesktopFixtures.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/Look/Color.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchFavorites.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/RichText.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/RunnerFixtures.h"
#include "SelfCheck/Snapshot.h"
#include "SelfCheck/Suites/ColourBackdrop.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QDir>
#include <QFile>
#include <QJsonValue>
#include <QLocale>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace accentTreatment {
namespace {

const QString suiteName = QStringLiteral("accentTreatmentChecks");

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

Rgb resolved(const QColor& color)
{
    const QColor c = color.toExtendedRgb();
    return {c.redF(), c.greenF(), c.blueF()};
}

double linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double lum(const Rgb& c)
{
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double chroma(const Rgb& c)
{
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

double shift(const Rgb& c, const Rgb& from)
{
    return std::abs(c.r - from.r) + std::abs(c.g - from.g) + std::abs(c.b - from.b);
}

// 0 red, 1 green, 2 blue; red wins a tie with green, blue must be strictly the largest.
int dominant(const Rgb& c)
{
    if (c.b > c.r && c.b > c.g)
        return 2;
    if (c.r < c.g)
        return 1;
    return 0;
}

QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// An empty suite of defaults: what a settings object reads when nothing is stored.
class NoDefaults final : public Platform::UserDefaults {
public:
    std::optional<QJsonValue> value(const QString&) const override { return std::nullopt; }
    void setValue(const QString&, const QJsonValue&) override {}
    void remove(const QString&) override {}
    QStringList keys() const override { return {}; }
    void synchronize() override {}
};

// The themes under test, in order ("violet" and "red" are left out).
const QStringList& themeIDs()
{
    static const QStringList ids{
        QStringLiteral("system"), QStringLiteral("blue"), QStringLiteral("indigo"),
        QStringLiteral("orange"), QStringLiteral("pink"), QStringLiteral("yellow"),
        QStringLiteral("mint"),   QStringLiteral("teal"), QStringLiteral("graphite")};
    return ids;
}

// The value the slider check sets; a run's fixture file may set another.
double sliderValue()
{
    if (const auto value = SuiteFixtures::value(suiteName, QStringLiteral("slider value")))
        return value->toDouble(0.73);
    return 0.73;
}

Rgb untinted(bool dark)
{
    if (dark)
        return {0.3, 0.3, 0.3};
    return resolved(Platform::appearance().windowBackgroundColor());
}

void themeChecks(const Theme& theme, bool dark)
{
    const QString stem = theme.name + (dark ? QStringLiteral(", Dark") : QStringLiteral(", Light"));
    const QColor accent = theme.accent();
    const Rgb c0 = resolved(floatingSurfaceBase(dark, 0, accent));
    const Rgb base = untinted(dark);
    check(shift(c0, base) < 0.001, stem + QStringLiteral(", 0%: the original neutral surface"));
    const Rgb a = resolved(accent);
    const Rgb accentText =
        resolved(theme.accentText().resolve(Color::appearance(dark, /*increasedContrast=*/false)));
    const bool graphite = theme.id == QStringLiteral("graphite");
    double previous = 0;
    for (const double t : {0.5, 1.0}) {
        const QString step = stem + QStringLiteral(", %1%").arg(static_cast<int>(t * 100));
        const Rgb c = resolved(floatingSurfaceBase(dark, t, accent));
        const double moved = shift(c, c0);
        const double saturation = chroma(c);
        info(step + QStringLiteral(": rgb ") + fixed(c.r, 3) + u' ' + fixed(c.g, 3) + u' ' +
             fixed(c.b, 3) + QStringLiteral(", shift ") + fixed(moved, 3) +
             QStringLiteral(", chroma ") + fixed(saturation, 3));
        check(previous < moved, step + QStringLiteral(": stronger than the step below"));
        if (!graphite) {
            const double k = dark ? 0.05 : 0.04;
            check(saturation >= 2 * k * t, step + QStringLiteral(": the tint is clearly visible"),
                  [=] { return QStringLiteral("chroma ") + number(saturation); });
            const double vector[3] = {c.r - c0.r, c.g - c0.g, c.b - c0.b};
            check(vector[dominant(a)] == *std::max_element(vector, vector + 3),
                  step + QStringLiteral(": coloured towards the accent"));
        }
        if (dark) {
            check(lum(c) <= lum(c0) + 0.002,
                  step + QStringLiteral(": never lighter than the original"),
                  [=] { return number(lum(c)) + QStringLiteral(" vs ") + number(lum(c0)); });
            check(saturation < (t < 1 ? 0.2 : 0.3),
                  step + QStringLiteral(": restrained, not saturated"),
                  [=] { return QStringLiteral("chroma ") + number(saturation); });
        } else {
            check(std::min({c.r, c.g, c.b}) > (t < 1 ? 0.8 : 0.68),
                  step + QStringLiteral(": still a near-white surface"), [=] {
                      return u'(' + number(c.r) + QStringLiteral(", ") + number(c.g) +
                             QStringLiteral(", ") + number(c.b) + u')';
                  });
        }
        // The surface as it reaches the eye: half-way to white in light, 52 % over black in
        // dark, with black or white text on it.
        const Rgb composite = dark ? Rgb{0.52 * c.r, 0.52 * c.g, 0.52 * c.b}
                                   : Rgb{0.5 * c.r + 0.5, 0.5 * c.g + 0.5, 0.5 * c.b + 0.5};
        const double ratio = contrast(lum(composite), dark ? 1.0 : 0.0);
        check(ratio >= 7,
              step + QStringLiteral(": text contrast ") + fixed(ratio, 1) + QStringLiteral(":1"));
        const double icons = contrast(lum(composite), lum(accentText));
        check(icons >= 3, step + QStringLiteral(": accent icons ") + fixed(icons, 1) +
                              QStringLiteral(":1 (≥ 3:1)"));
        previous = moved;
    }
}

void tintValueChecks()
{
    auto& settings = FloatingToolSettings::shared();
    auto& defaults = settings.defaults();
    const QString key = QStringLiteral("appearance.backgroundTint");
    settings.setBackgroundTint(sliderValue());
    const auto stored = defaults.value(key);
    check(stored && stored->isDouble() && std::abs(stored->toDouble() - 0.73) < 0.0001,
          QStringLiteral("the slider value is saved"));
    settings.setBackgroundTint(1.7);
    check(settings.backgroundTint() == 1.0 && defaults.doubleValue(key) == 1.0,
          QStringLiteral("values past 100% are held at 100%"));
    settings.setBackgroundTint(0);
    check(settings.backgroundTint() <= 0, QStringLiteral("0%: small controls go back to grey too"));
}

void wait(int milliseconds)
{
    CheckWaits::sleep(milliseconds);
    waitForDesktopSpace();
}

void showAll(const QList<FloatingToolID>& tools)
{
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    for (const FloatingToolID tool : tools) {
        FloatingTools::host(tool).show();
        wait(400);
    }
}

void setLook(QWidget* backdrop, bool dark)
{
    Snapshot::setLook(dark ? Platform::Appearance::Override::dark
                           : Platform::Appearance::Override::light);
    if (backdrop)
        ColourBackdrop::paint(*backdrop, dark);
}

QString lookWord(bool dark)
{
    return dark ? QStringLiteral("dark") : QStringLiteral("light");
}

struct Group {
    QString name;
    QList<FloatingToolID> tools;
};

const QList<Group>& groups()
{
    static const QList<Group> table{
        {QStringLiteral("utilities"),
         {FloatingToolID::calculator, FloatingToolID::currency, FloatingToolID::worldClock,
          FloatingToolID::timer}},
        {QStringLiteral("lists"), {FloatingToolID::clipboard}},
        {QStringLiteral("kavolist"), {FloatingToolID::kavoList}},
        {QStringLiteral("desktop"), {FloatingToolID::desktop}},
        {QStringLiteral("launch"), {FloatingToolID::kavoLaunch}},
        {QStringLiteral("weather"), {FloatingToolID::weatherCalendar}},
    };
    return table;
}

// What the captures change beyond the settings, to be put back.
struct Kept {
    std::optional<QSet<QUuid>> clips;
    QList<FaveApp> apps;
    QList<FavoriteItem> items;
};

void recordClips(ClipboardModel& clipboard)
{
    Platform::TextAttributes heading;
    heading.bold = true;
    heading.pointSize = 14;
    Platform::TextAttributes body;
    body.pointSize = 13;
    Platform::AttributedText notes(QStringLiteral("Meeting notes\n"), heading);
    notes.append(QStringLiteral("Ship the accent experiment for review."), body);
    clipboard.recordClip(ClipPayload::richText(Platform::RichText::writeRtf(notes), notes.text()),
                         false);
    const QString picture = QDir(QDir::tempPath()).filePath(QStringLiteral("accent-clip.png"));
    DesktopFixtures::image(picture, SystemColor::teal, QStringLiteral("Copied image"),
                           QSize(600, 360), false);
    QFile file(picture);
    clipboard.recordClip(
        ClipPayload::image(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()), false);
    clipboard.recordClip(ClipPayload::text(QStringLiteral("A plain line of copied text")), false);
}

void stageDesktop()
{
    const auto store = AppStoreOverride::directory();
    if (!store)
        return;
    const QString folder = QDir(*store).filePath(QStringLiteral("AccentDesktop"));
    QDir().mkpath(folder);
    const struct {
        const char* name;
        QColor color;
    } pictures[] = {{"Holiday", SystemColor::teal},
                    {"Logo", SystemColor::orange},
                    {"Chart", SystemColor::green},
                    {"Poster", SystemColor::purple}};
    for (const auto& picture : pictures)
        DesktopFixtures::image(
            QDir(folder).filePath(QLatin1String(picture.name) + QStringLiteral(".png")),
            picture.color, QLatin1String(picture.name), QSize(640, 420), false);
    FloatingDesktopState::shared().useFolderForTesting(folder);
}

// The four apps every desktop offers in place of the fixture's; a missing one shows as
// missing in the pictures only.
QStringList fixtureApps()
{
    QStringList paths;
    for (const char* name : {"Calculator", "Notes", "Calendar", "Maps"})
        paths.append(QStringLiteral("/usr/share/applications/") + QLatin1String(name) +
                     QStringLiteral(".desktop"));
    return paths;
}

Kept stageCaptures(const SelfCheckContext& context)
{
    auto& settings = FloatingToolSettings::shared();
    using Position = FloatingToolSettings::PositionChoice;
    using Edge = FloatingToolSettings::EdgeChoice;
    settings.setPositionChoice(Position::custom(FloatingOpeningPosition::topLeft),
                               FloatingToolID::calculator);
    settings.setPositionChoice(Position::custom(FloatingOpeningPosition::bottomLeft),
                               FloatingToolID::currency);
    settings.setPositionChoice(Position::custom(FloatingOpeningPosition::bottomRight),
                               FloatingToolID::timer);
    settings.setEdgeChoice(Edge::custom(FloatingCollectionEdge::top), FloatingToolID::worldClock);
    settings.setEdgeChoice(Edge::custom(FloatingCollectionEdge::bottom),
                           FloatingToolID::weatherCalendar);
    Kept kept;
    if (context.clipboard) {
        kept.clips.emplace();
        for (const ClipItemPtr& item : context.clipboard->items())
            kept.clips->insert(item->uuid());
        recordClips(*context.clipboard);
    }
    stageDesktop();
    auto& favorites = FloatingLaunchState::shared().favorites();
    kept.apps = favorites.apps();
    kept.items = favorites.items();
    favorites.addApps(fixtureApps());
    wait(1000);
    return kept;
}

void captures(QWidget* backdrop)
{
    auto& settings = FloatingToolSettings::shared();
    for (const Group& group : groups()) {
        showAll(group.tools);
        if (group.name == QStringLiteral("desktop")) {
            // Selecting the open category would close it.
            if (FloatingDesktopState::shared().selectedCategory() != FileCategory::images)
                FloatingDesktopState::shared().select(FileCategory::images);
            wait(1000);
        } else if (group.name == QStringLiteral("launch")) {
            FloatingLaunchState::shared().setSection(LaunchSection::apps);
            wait(1000);
        }
        for (const bool dark : {false, true}) {
            setLook(backdrop, dark);
            for (const double tint : {0.0, 0.5, 1.0}) {
                settings.setBackgroundTint(tint);
                wait(300);
                shot(QStringLiteral("accent-") + group.name + u'-' + lookWord(dark) + u'-' +
                     QString::number(static_cast<int>(tint * 100)));
            }
        }
    }
    showAll(groups().first().tools);
    settings.setBackgroundTint(0.5);
    for (const QString& id : {QStringLiteral("orange"), QStringLiteral("graphite"),
                              QStringLiteral("yellow"), QStringLiteral("indigo")}) {
        ThemeStore::shared().setThemeID(id);
        for (const bool dark : {false, true}) {
            setLook(backdrop, dark);
            wait(300);
            shot(QStringLiteral("accent-utilities-") + lookWord(dark) + QStringLiteral("-50-") +
                 id);
        }
    }
}

void switchCaptures(QWidget* backdrop, const QString& keptTheme)
{
    auto& settings = FloatingToolSettings::shared();
    ThemeStore::shared().setThemeID(keptTheme);
    setLook(backdrop, false);
    showAll({FloatingToolID::calculator});
    settings.setBackgroundTint(0);
    wait(250);
    shot(QStringLiteral("accent-switch-0"));
    settings.setBackgroundTint(0.5);
    wait(250);
    shot(QStringLiteral("accent-switch-50"));
}

void restore(QWidget* backdrop, const SelfCheckContext& context, const Kept& kept, double keptTint)
{
    auto& settings = FloatingToolSettings::shared();
    Snapshot::setLook(Platform::Appearance::Override::none);
    if (backdrop)
        backdrop->hide();
    settings.setBackgroundTint(keptTint);
    if (FloatingDesktopState::shared().selectedCategory())
        FloatingDesktopState::shared().select(std::optional<FileCategory>());
    if (FloatingLaunchState::shared().section())
        FloatingLaunchState::shared().setSection(std::nullopt);
    FloatingLaunchState::shared().favorites().replaceForTesting(kept.apps, kept.items);
    if (context.clipboard && kept.clips) {
        const QList<ClipItemPtr> items = context.clipboard->items();
        for (const ClipItemPtr& item : items)
            if (!kept.clips->contains(item->uuid()))
                context.clipboard->remove(item);
    }
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    using Position = FloatingToolSettings::PositionChoice;
    using Edge = FloatingToolSettings::EdgeChoice;
    for (const FloatingToolID tool :
         {FloatingToolID::calculator, FloatingToolID::currency, FloatingToolID::timer})
        settings.setPositionChoice(Position::tolvaneDefault(), tool);
    for (const FloatingToolID tool : {FloatingToolID::worldClock, FloatingToolID::weatherCalendar})
        settings.setEdgeChoice(Edge::tolvaneDefault(), tool);
}

} // namespace
} // namespace accentTreatment

void accentTreatmentChecks(const SelfCheckContext& context)
{
    using namespace accentTreatment;
    auto& settings = FloatingToolSettings::shared();
    const double keptTint = settings.backgroundTint();
    const QString keptTheme = ThemeStore::shared().themeID();

    NoDefaults nothing;
    check(FloatingToolSettings(nothing).backgroundTint() == 0.5,
          QStringLiteral("default Background Tint: 50%"));
    for (const QString& id : themeIDs()) {
        const Theme* theme = Theme::find(id);
        if (!theme)
            continue;
        for (const bool dark : {false, true})
            themeChecks(*theme, dark);
    }
    tintValueChecks();

    auto backdrop = ColourBackdrop::make();
    if (!backdrop)
        info(QStringLiteral("no main screen: the pictures have no backdrop"));
    const Kept kept = stageCaptures(context);
    captures(backdrop.get());
    switchCaptures(backdrop.get(), keptTheme);
    restore(backdrop.get(), context, kept, keptTint);
}

} // namespace FloatingCalculatorSelfTest
