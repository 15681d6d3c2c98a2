// The onboarding capture run ("onboardingcaptures"): stages the app's real panels with fixture
// data and photographs the frames the onboarding window shows, once light and once dark,
// through `OnboardingCapturePass`, which talks to the outside capture tool and writes the
// pictures and "manifest.json" into the scratch store. It checks one thing, at its end: how
// many frames it captured. Only in an isolated run seeded at launch ("APP_SEED=1").

#include "AppSupport/AppStoreOverride.h"
#include "Calculator/CalculatorModel.h"
#include "CalculatorKit/CalculatorButton.h"
#include "Clipboard/ClipCards.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/FloatingClipboardState.h"
#include "Clipboard/QuickPaste.h"
#include "Files/DesktopFixtures.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/CollectionTabs.h"
#include "Floating/StatusItems/StatusItems.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockInput.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDockKit/KavoDockItem.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchFavorites.h"
#include "KavoLaunch/RecentDocuments.h"
#include "Navigation/CapsuleNavigation.h"
#include "Onboarding/OnboardingCapturePass.h"
#include "Platform/Clock.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"
#include "Platform/StatusBar.h"
#include "Platform/Symbols.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/CheckUtilities.h"
#include "SelfCheck/Suites/Suites.h"
#include "Shelf/DiscoveredItem.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/OrganizerModel.h"
#include "Timer/TimerModel.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/FloatingWeatherCalendarView.h"
#include "WeatherCalendar/WeatherCalendarState.h"
#include "WeatherForecastKit/WeatherForecast.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUrl>

namespace FloatingCalculatorSelfTest {

// Named, like the other suites, so its helpers never meet theirs in one translation unit.
namespace onboardingCaptures {
namespace {

using Platform::ScreenPoint;
using Platform::ScreenRect;
using Points = std::map<QString, ScreenPoint>;
using Rects = std::map<QString, ScreenRect>;
using IdentifierMap = std::map<QString, QString>;

struct Run {
    const SelfCheckContext& context;
    ScreenRect visible;
    QString store;

    FloatingToolSettings& settings() const { return FloatingToolSettings::shared(); }

    static ScreenRect intersect(const ScreenRect& a, const ScreenRect& b)
    {
        const double x = std::max(a.minX(), b.minX());
        const double y = std::max(a.minY(), b.minY());
        const double w = std::min(a.maxX(), b.maxX()) - x;
        const double h = std::min(a.maxY(), b.maxY()) - y;
        if (w <= 0 || h <= 0)
            return {};
        return {x, y, w, h};
    }
    static ScreenRect windowFrame(const QWidget* window)
    {
        if (!window)
            return {};
        if (const auto* panel = qobject_cast<const FloatingPanel*>(window))
            return panel->frame();
        return Platform::ScreenSpace::fromQt(QRectF(window->frameGeometry()),
                                             Platform::screens().primaryQtGeometry());
    }
    // The panel rule: the window's frame inset by `d` on every side, within the visible frame.
    ScreenRect panelArea(const QWidget* window, double d) const
    {
        if (!window)
            return {};
        return intersect(windowFrame(window).insetBy(d, d), visible);
    }
    // The bar rule: a bar button grown by 6 pt left and right and 1 pt above and below. Our bar
    // window touches the screen's edges, so the growth is kept on the screen: a grab beyond it
    // gives black, not the bar.
    static ScreenRect barArea(const ScreenRect& button)
    {
        const auto screens = Platform::screens().screens();
        const ScreenRect grown = button.insetBy(-6, -1);
        return screens.isEmpty() ? grown : intersect(grown, screens.first().frame);
    }

    static Points points(const IdentifierMap& map, const QWidget* window)
    {
        Points out;
        for (const auto& [key, id] : map)
            if (const auto f = OnboardingCapturePass::frame(id, window))
                out.emplace(key, ScreenPoint{f->midX(), f->midY()});
        return out;
    }
    static Rects rects(const IdentifierMap& map, const QWidget* window)
    {
        Rects out;
        for (const auto& [key, id] : map)
            if (const auto f = OnboardingCapturePass::frame(id, window))
                out.emplace(key, *f);
        return out;
    }
    static void take(const QString& name, const ScreenRect& area, const Points& p = {},
                     const Rects& r = {})
    {
        OnboardingCapturePass::capture(name, area, p, r);
    }
    static QWidget* panelOf(FloatingToolID tool) { return FloatingTools::host(tool).panel(); }

    // The top 450 pt of the clipboard panel, inset by 12.
    ScreenRect clipTop() const
    {
        const ScreenRect r = panelArea(panelOf(FloatingToolID::clipboard), 12);
        const double height = std::min(r.height, 450.0);
        return {r.x, std::max(r.minY(), r.maxY() - 450), r.width, height};
    }

    void setUp();
    void pass();
    void navigation();
    void clipboard();
    void settingsPanes();
    void shelf();
    void dock();
    void launch();
    void desktop();
    void calculator();
    void smallTools();
    void weatherCalendar();
};

QWidget* settingsWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == QStringLiteral("Tolvane"))
            return window;
    return nullptr;
}

QScrollArea* firstScrollArea(QWidget* root)
{
    if (!root)
        return nullptr;
    for (auto* area : root->findChildren<QScrollArea*>())
        if (area->isVisible() && area->widget() && area->verticalScrollBar())
            return area;
    return nullptr;
}

// The bar button of one of our status items while it stands in a shown window; none otherwise.
std::optional<ScreenRect> barButton(const StatusItemRole& role)
{
    if (!Platform::installed().statusBar)
        return std::nullopt;
    for (const auto& item : Platform::statusBar().items())
        if (item->autosaveName() == role.autosaveName() && item->isVisible() &&
            item->button().isInVisibleWindow())
            return item->button().frame();
    return std::nullopt;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Lisbon's weather, the same on every run: a sunny week and three days of hours from
// midnight, warmest at noon.
void seedWeather(WeatherModel& weather)
{
    using namespace WeatherForecastKit;
    const QTimeZone lisbon("Europe/Lisbon");
    const QDateTime now = Platform::clock().now();
    const QDateTime today(now.toTimeZone(lisbon).date(), QTime(0, 0), lisbon);
    WeatherSnapshot snapshot;
    snapshot.locationName = QStringLiteral("Lisbon");
    snapshot.temperatureCelsius = 19;
    snapshot.feelsLikeCelsius = 18;
    snapshot.humidityFraction = 0.55;
    snapshot.visibilityMeters = 10000;
    snapshot.pressureHectopascals = 1016;
    snapshot.symbolName = QStringLiteral("sun.max");
    snapshot.conditionDescription = QStringLiteral("Sunny");
    snapshot.asOf = referenceDate(now);
    const struct {
        const char* symbol;
        const char* condition;
        double high;
        double low;
    } week[] = {{"sun.max", "Sunny", 21, 13},          {"cloud.sun", "Partly Cloudy", 19, 12},
                {"cloud.drizzle", "Drizzle", 16, 11},  {"cloud", "Cloudy", 17, 10},
                {"sun.max", "Sunny", 22, 13},          {"cloud.rain", "Rain", 15, 10},
                {"cloud.sun", "Partly Cloudy", 18, 11}};
    QList<DailyForecastDay> days;
    for (int i = 0; i < 7; ++i) {
        DailyForecastDay day;
        day.date = referenceDate(today.addDays(i));
        day.symbolName = QString::fromLatin1(week[i].symbol);
        day.conditionDescription = QString::fromLatin1(week[i].condition);
        day.highCelsius = week[i].high;
        day.lowCelsius = week[i].low;
        const bool wet = day.symbolName.contains(QStringLiteral("rain")) ||
                         day.symbolName.contains(QStringLiteral("drizzle"));
        day.precipitationChance = wet ? 0.6 : 0.1;
        days << day;
    }
    QList<HourlyForecastHour> hours;
    for (int j = 0; j < 72; ++j) {
        const QDateTime at = today.addSecs(qint64(j) * 3600);
        const int h = at.toTimeZone(lisbon).time().hour();
        HourlyForecastHour hour;
        hour.date = referenceDate(at);
        hour.temperatureCelsius = 12 + 9 * std::max(0.0, std::sin((h - 6) / 12.0 * M_PI));
        hour.feelsLikeCelsius = hour.temperatureCelsius - 1;
        hour.symbolName = h < 7 || h > 20 ? QStringLiteral("moon.stars")
                          : h < 11        ? QStringLiteral("cloud.sun")
                                          : QStringLiteral("sun.max");
        hour.conditionDescription = QStringLiteral("Clear");
        hour.precipitationChance = 0.05;
        hours << hour;
    }
    weather.setSnapshot(snapshot);
    weather.setDailyForecast(days);
    weather.setHourlyForecast(hours);
    weather.setForecastTimeZone(lisbon);
}

// Six items of other programs in the bar, known by their freedesktop ids, with theme icons.
void seedShelf(OrganizerModel& organizer)
{
    const struct {
        const char* id;
        const char* app;
        const char* label;
        const char* icon;
        Tier tier;
    } fixtures[] = {
        {"org.gnome.Music", "Music", "Now Playing", "audio-x-generic", Tier::visible},
        {"org.gnome.Weather", "Weather", "Weather", "weather-few-clouds", Tier::visible},
        {"org.gnome.TextEditor", "Notes", "Quick Note", "accessories-text-editor", Tier::hidden},
        {"org.gnome.Calendar", "Calendar", "Calendar", "x-office-calendar", Tier::hidden},
        {"org.gnome.Maps", "Maps", "Maps", "mark-location", Tier::hidden},
        {"org.gnome.Loupe", "Photos", "Photos", "image-x-generic", Tier::alwaysHidden},
    };
    QList<DiscoveredItem> items;
    for (const auto& f : fixtures) {
        DiscoveredItem item;
        item.itemID = {QString::fromLatin1(f.id), QString::fromLatin1(f.label)};
        item.appName = QString::fromLatin1(f.app);
        item.icon = Platform::symbols()
                        .freedesktopIcon(QString::fromLatin1(f.icon))
                        .pixmap(32, 32)
                        .toImage();
        item.pid = -1;
        items << item;
    }
    organizer.setDiscoveredForTesting(items);
    for (qsizetype i = 0; i < items.size(); ++i)
        organizer.setTier(fixtures[i].tier, items[i].itemID);
}

void Run::setUp()
{
    ThemeStore::shared().setThemeID(QStringLiteral("blue"));
    settings().setBackgroundTint(0.5);
    settings().setGlobalBackground(GlobalBackgroundColor::sameAsAccent());
    for (const FloatingToolID tool : FloatingToolIDs::allCases()) {
        settings().setAccentChoice(FloatingToolSettings::AccentChoice::tolvaneDefault(), tool);
        settings().setBackgroundChoice(ToolBackgroundChoice::tolvaneDefault, tool);
    }
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    OnboardingCapturePass::begin();
    if (const auto screen = Platform::screens().screens(); !screen.isEmpty())
        visible = screen.first().visibleFrame;

    if (ClipboardModel* clips = context.clipboard) {
        const auto items = clips->items();
        for (const auto& item : items)
            clips->remove(item);
        const QString photo = QDir(store).filePath(QStringLiteral("clip-photo.png"));
        DesktopFixtures::image(photo, QColor(0x30, 0xB0, 0xC7), QStringLiteral("Beach"),
                               QSize(800, 480), false);
        QFile file(photo);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        clips->recordClip(ClipPayload::text(QStringLiteral(
                              "Thanks for the quick turnaround \u2014 really appreciate it!")),
                          false);
        clips->recordClip(ClipPayload::text(QStringLiteral("https://example.com/launch-plan")),
                          false);
        clips->recordClip(ClipPayload::image(bytes), false);
        clips->recordClip(
            ClipPayload::richText(QByteArrayLiteral("{\\rtf1\\ansi{\\b Quarterly plan}\\par "
                                                    "Revenue is {\\cf1 up 12%}}"),
                                  QStringLiteral("Quarterly plan\nRevenue is up 12%")),
            false);
        clips->recordClip(ClipPayload::text(QStringLiteral("Invoice #2048 \u2014 due Friday")),
                          false);
        QuickPasteKeys::install(std::make_shared<ScriptedQuickPasteKeys>(
            [](Platform::PasteboardBoard&, std::function<void()> done) {
                if (done)
                    done();
            }));
        ScriptedQuickPasteConditions::use().trusted = true;
    }
    if (context.organizer)
        seedShelf(*context.organizer);
    if (context.timer) {
        const auto sessions = context.timer->sessions();
        for (const auto& session : sessions)
            context.timer->remove(session.id());
    }
    settle(1000);
}

void Run::navigation()
{
    auto& nav = CapsuleNavigation::shared();
    nav.show(true);
    settle(800);
    nav.state().setFocus(std::nullopt);
    take(QStringLiteral("nav-main"), panelArea(nav.panel(), 4),
         points({{QStringLiteral("utilities"), QStringLiteral("nav.utilities")},
                 {QStringLiteral("clipboard"), QStringLiteral("nav.clipboard")},
                 {QStringLiteral("settings"), QStringLiteral("nav.settings")}},
                nav.panel()));
    nav.state().setExpanded(NavCategory::utilities);
    settle(700);
    take(QStringLiteral("nav-utilities"), panelArea(nav.panel(), 4),
         points({{QStringLiteral("utilities"), QStringLiteral("nav.utilities")},
                 {QStringLiteral("calculator"), QStringLiteral("nav.item.calculator")},
                 {QStringLiteral("timer"), QStringLiteral("nav.item.timer")}},
                nav.panel()));
    nav.dismiss();
    settle(400);
    if (const auto button = barButton(StatusItemRole::navigation()))
        take(QStringLiteral("menubar-tolvane"), barArea(*button));
    if (const auto button = MenuBarController::shared().revealButtonScreenFrame())
        take(QStringLiteral("menubar-shelf"), barArea(*button));
}

void Run::clipboard()
{
    auto& clipState = FloatingClipboardState::shared();
    clipState.setSearch(QString());
    clipState.setCategory(KavoListCategory::all);
    settings().setPositionChoice(
        FloatingToolSettings::PositionChoice::custom(FloatingOpeningPosition::center),
        FloatingToolID::clipboard);
    FloatingCollectionsState::shared().setTab(CollectionTab::clipboard);
    auto& host = FloatingTools::host(FloatingToolID::clipboard);
    if (host.isVisible())
        host.bringForward();
    else
        host.show();
    settle(1200);
    QWidget* panel = host.panel();
    Points clipPoints =
        points({{QStringLiteral("card0"), QStringLiteral("clipboard.card.0")},
                {QStringLiteral("card1"), QStringLiteral("clipboard.card.1")},
                {QStringLiteral("card2"), QStringLiteral("clipboard.card.2")},
                {QStringLiteral("images"), QStringLiteral("clipboard.category.images")},
                {QStringLiteral("gifs"), QStringLiteral("clipboard.category.gifs")},
                {QStringLiteral("all"), QStringLiteral("clipboard.category.all")}},
               panel);
    if (context.clipboard && context.clipboard->items().size() >= 2) {
        const QString uuid = ClipCardTexts::uuidString(context.clipboard->items().at(1)->uuid());
        const Points extra =
            points({{QStringLiteral("save1"), QStringLiteral("clipboard.save.") + uuid},
                    {QStringLiteral("label1"), QStringLiteral("clipboard.quickPaste.") + uuid}},
                   panel);
        clipPoints.insert(extra.begin(), extra.end());
    }
    if (const auto all =
            OnboardingCapturePass::frame(QStringLiteral("clipboard.category.all"), panel))
        clipPoints.emplace(QStringLiteral("search"),
                           ScreenPoint{all->minX() + 60, all->maxY() + 24});
    take(QStringLiteral("clipboard-all"), clipTop(), clipPoints,
         rects({{QStringLiteral("card1"), QStringLiteral("clipboard.card.1")}}, panel));
    clipState.setSearch(QStringLiteral("invoice"));
    settle(700);
    take(QStringLiteral("clipboard-search"), clipTop(), clipPoints);
    clipState.setSearch(QString());
    clipState.setCategory(KavoListCategory::images);
    settle(700);
    take(QStringLiteral("clipboard-images"), clipTop(), clipPoints);
    clipState.setCategory(KavoListCategory::all);
    host.close();
    settle(400);

    FloatingCollectionsState::shared().setTab(CollectionTab::kavoList);
    if (host.isVisible())
        host.bringForward();
    else
        host.show();
    settle(1200);
    take(QStringLiteral("kavolist-all"), panelArea(host.panel(), 12),
         points({{QStringLiteral("card0"), QStringLiteral("kavolist.card.0")},
                 {QStringLiteral("card1"), QStringLiteral("kavolist.card.1")},
                 {QStringLiteral("card2"), QStringLiteral("kavolist.card.2")}},
                host.panel()));
    host.close();
    FloatingCollectionsState::shared().setTab(CollectionTab::clipboard);
    settle(400);
}

void Run::settingsPanes()
{
    struct Pane {
        const char* name;
        SettingsTab tab;
        double scroll;
    };
    static const Pane panes[] = {
        {"settings-kavolist", SettingsTab::kavoList, 0},
        {"settings-shelf", SettingsTab::items, 0},
        {"settings-sounds", SettingsTab::keyboard, 0},
        {"settings-appearance", SettingsTab::appearance, 0},
        {"settings-calculator", SettingsTab::calculator, 1},
        {"settings-shortcuts", SettingsTab::shortcuts, 0},
    };
    for (const Pane& pane : panes) {
        if (context.openSettingsBeside)
            context.openSettingsBeside(std::nullopt);
        if (context.selectSettingsTab)
            context.selectSettingsTab(pane.tab);
        settle(1000);
        QWidget* window = settingsWindow();
        if (!window)
            continue;
        if (QScrollArea* area = firstScrollArea(window)) {
            QScrollBar* bar = area->verticalScrollBar();
            bar->setValue(int(std::lround(pane.scroll * bar->maximum())));
            settle(400);
        }
        take(QString::fromLatin1(pane.name), windowFrame(window));
    }
    if (QWidget* window = settingsWindow())
        window->close();
    settle(400);
}

void Run::shelf()
{
    const auto button = MenuBarController::shared().revealButtonScreenFrame();
    if (!button)
        return;
    FloatingShelf::shared().show(*button);
    settle(1000);
    const QWidget* panel = FloatingShelf::shared().panel();
    take(QStringLiteral("shelf-open"),
         panel ? intersect(windowFrame(panel), visible) : ScreenRect{});
    FloatingShelf::shared().dismiss();
    settle(400);
}

void Run::dock()
{
    auto& dock = FloatingKavoDock::shared();
    if (context.kavoDock)
        context.kavoDock->clear();
    dock.dismiss();
    dock.resetPositionForTesting();
    const ScreenPoint centre{visible.midX(), visible.midY()};
    auto pointer = std::make_shared<ScreenPoint>(centre);
    auto buttonDown = std::make_shared<bool>(true);
    KavoDockInput::install(std::make_shared<ScriptedKavoDockInput>(
        [pointer] { return *pointer; }, [buttonDown] { return *buttonDown; }));
    dock.dragStarted();
    settle(800);

    double width = -1;
    for (int i = 0; i < 20; ++i) {
        const double now = dock.panel() ? dock.panel()->frame().width : 0;
        if (now == width)
            break;
        width = now;
        settle(300);
    }
    take(QStringLiteral("dock-drop"), panelArea(dock.panel(), 0));
    auto target = OnboardingCapturePass::frame(QStringLiteral("dock.capsule"), dock.panel());
    if (!target)
        target = dock.compositionFrame();
    if (target)
        *pointer = ScreenPoint{target->midX(), target->midY()};
    // The dock follows a drag on pointer moves and button changes; the staged ones make none.
    dock.trackDrag();
    settle(500);
    take(QStringLiteral("dock-drop-near"), panelArea(dock.panel(), 0));

    const QString fixtures = QDir(store).filePath(QStringLiteral("DockFixtures"));
    QDir().mkpath(fixtures);
    write(QDir(fixtures).filePath(QStringLiteral("Meeting notes.txt")),
          QByteArrayLiteral("Agenda\n1. Budget\n2. Launch plan\n"));
    DesktopFixtures::image(QDir(fixtures).filePath(QStringLiteral("Chart.png")),
                           QColor(0x30, 0xB0, 0xC7), QStringLiteral("Q3 chart"), QSize(1200, 800),
                           false);
    DesktopFixtures::pdf(QDir(fixtures).filePath(QStringLiteral("Proposal.pdf")),
                         QStringLiteral("Proposal"));
    const QDateTime now = Platform::clock().now();
    QList<KavoDockItem> items;
    for (const char* name : {"Proposal.pdf", "Chart.png", "Meeting notes.txt"})
        items << KavoDockItem::file(
            QUrl::fromLocalFile(QDir(fixtures).filePath(QString::fromUtf8(name))), now);
    dock.add(items);
    *buttonDown = false;
    dock.trackDrag();
    settle(1200);
    take(QStringLiteral("dock-items"), panelArea(dock.panel(), 0));
    dock.minimize();
    settle(800);
    if (const auto button = barButton(StatusItemRole::kavoDock()))
        take(QStringLiteral("dock-menubar"), barArea(*button));
    if (context.kavoDock)
        context.kavoDock->clear();
    dock.dismiss();
    KavoDockInput::install(nullptr);
    settle(500);
}

void Run::launch()
{
    auto& state = FloatingLaunchState::shared();
    state.favorites().replaceForTesting({}, {});
    // Six programs as desktop entries in the scratch home's applications folder, each with a
    // theme icon.
    const QString applications =
        QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(applications);
    QStringList apps;
    for (const auto& [name, icon] :
         {std::pair{"Calculator", "accessories-calculator"},
          std::pair{"Notes", "accessories-text-editor"}, std::pair{"Calendar", "x-office-calendar"},
          std::pair{"Maps", "mark-location"}, std::pair{"Music", "audio-x-generic"},
          std::pair{"Photos", "image-x-generic"}}) {
        const QString path = QDir(applications)
                                 .filePath(QStringLiteral("org.tolvane.sample.") +
                                           QString::fromUtf8(name) + QStringLiteral(".desktop"));
        write(path,
              QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nIcon=%2\n")
                  .arg(QString::fromUtf8(name), QString::fromUtf8(icon))
                  .toUtf8());
        apps << path;
    }
    state.favorites().addApps(apps);
    const QString sample = QDir(store).filePath(QStringLiteral("Sample Files"));
    QStringList items{QDir(sample).filePath(QStringLiteral("Plan.pdf"))};
    for (const char* name : {"Projects", "Invoices", "Travel"}) {
        QDir().mkpath(QDir(sample).filePath(QString::fromUtf8(name)));
        items << QDir(sample).filePath(QString::fromUtf8(name));
    }
    DesktopFixtures::pdf(items.first(), QStringLiteral("Plan"));
    const int added = state.favorites().addItems(items);
    info(QStringLiteral("My Files & Folders sample items added: %1, now %2")
             .arg(added)
             .arg(state.favorites().items().size()));
    // Four recent documents, their files written when missing; content types as MIME names.
    const QDateTime now = Platform::clock().now();
    QList<FileEntry> recents;
    for (const auto& [name, type, category, hours] :
         {std::tuple{"Budget.pdf", "application/pdf", FileCategory::pdfs, 1.0},
          std::tuple{"Poster.png", "image/png", FileCategory::images, 3.0},
          std::tuple{"Itinerary.txt", "text/plain", FileCategory::documents, 20.0},
          std::tuple{"Contract.pdf", "application/pdf", FileCategory::pdfs, 30.0}}) {
        const QString file = QString::fromUtf8(name);
        const QString path = QDir(sample).filePath(file);
        if (!QFileInfo::exists(path)) {
            if (category == FileCategory::pdfs)
                DesktopFixtures::pdf(path, file.chopped(4));
            else if (category == FileCategory::images)
                DesktopFixtures::image(path, QColor(0xFF, 0x2D, 0x55), file.chopped(4),
                                       QSize(640, 420), false);
            else
                write(path, (QStringLiteral("Notes for ") + file).toUtf8());
        }
        FileEntry entry;
        entry.url = QUrl::fromLocalFile(path);
        entry.name = file;
        entry.typeIdentifier = QString::fromUtf8(type);
        entry.size = 24000;
        entry.date = now.addSecs(qint64(-hours * 3600));
        entry.modified = entry.date;
        entry.category = category;
        recents << entry;
    }
    state.recents().setTestEntries(recents);
    settings().setEdgeChoice(FloatingToolSettings::EdgeChoice::custom(FloatingCollectionEdge::top),
                             FloatingToolID::kavoLaunch);
    auto& host = FloatingTools::host(FloatingToolID::kavoLaunch);
    host.show();
    settle(1000);
    for (const auto& [name, section] :
         {std::pair{QStringLiteral("launch-apps"), LaunchSection::apps},
          std::pair{QStringLiteral("launch-files"), LaunchSection::files},
          std::pair{QStringLiteral("launch-recents"), LaunchSection::recents}}) {
        state.setSection(section);
        settle(1200);
        take(name, panelArea(host.panel(), 0));
    }
    state.setSection(std::nullopt);
    host.close();
    settle(400);
}

void Run::desktop()
{
    const QDir folder(QDir(store).filePath(QStringLiteral("Sample Desktop")));
    QDir().mkpath(folder.path());
    struct Picture {
        const char* name;
        QColor color;
    };
    for (const Picture& p : {Picture{"Holiday.png", QColor(0x30, 0xB0, 0xC7)},
                             Picture{"Logo.png", QColor(0xFF, 0x95, 0x00)},
                             Picture{"Chart.png", QColor(0x34, 0xC7, 0x59)},
                             Picture{"Poster.png", QColor(0xAF, 0x52, 0xDE)}}) {
        const QString name = QString::fromUtf8(p.name);
        DesktopFixtures::image(folder.filePath(name), p.color, name.chopped(4), QSize(640, 420),
                               false);
    }
    for (const char* name : {"Report.pdf", "Invoice.pdf", "Menu.pdf"})
        DesktopFixtures::pdf(folder.filePath(QString::fromUtf8(name)),
                             QString::fromUtf8(name).chopped(4));
    for (const char* name :
         {"Screenshot 2026-11-18 at 09.41.12.png", "Screenshot 2026-11-18 at 10.02.40.png"})
        DesktopFixtures::screenshot(folder.filePath(QString::fromUtf8(name)), false);
    auto& state = FloatingDesktopState::shared();
    state.useFolderForTesting(folder.path());
    settings().setEdgeChoice(FloatingToolSettings::EdgeChoice::custom(FloatingCollectionEdge::top),
                             FloatingToolID::desktop);
    auto& host = FloatingTools::host(FloatingToolID::desktop);
    host.show();
    settle(1200);
    for (const auto& [name, category] :
         {std::pair{QStringLiteral("desktop-images"), FileCategory::images},
          std::pair{QStringLiteral("desktop-pdfs"), FileCategory::pdfs},
          std::pair{QStringLiteral("desktop-screenshots"), FileCategory::screenshots}}) {
        state.select(std::optional<FileCategory>(category));
        settle(1400);
        take(name, panelArea(host.panel(), 0));
    }
    state.select(std::optional<FileCategory>());
    host.close();
    settle(400);
}

void Run::calculator()
{
    CalculatorModel* model = context.calculator;
    if (!model)
        return;
    const auto tool = FloatingToolID::calculator;
    settings().setPositionChoice(
        FloatingToolSettings::PositionChoice::custom(FloatingOpeningPosition::center), tool);
    model->setShowsFloatingTape(true);
    model->setShowsScientific(false);
    model->setShowsConversion(false);
    model->clearTape();
    model->press(CalculatorButton(CalculatorButton::Kind::allClear));
    using K = CalculatorButton::Kind;
    for (const CalculatorButton key :
         {CalculatorButton::digit(1), CalculatorButton::digit(2), CalculatorButton::digit(5),
          CalculatorButton(K::multiply), CalculatorButton::digit(8), CalculatorButton(K::equals),
          CalculatorButton::digit(3), CalculatorButton::digit(4), CalculatorButton::digit(0),
          CalculatorButton(K::add), CalculatorButton::digit(6), CalculatorButton::digit(0),
          CalculatorButton(K::equals)})
        model->press(key);
    auto& host = FloatingTools::host(tool);
    host.show();
    settle(1200);
    take(QStringLiteral("calc-tape"), panelArea(host.panel(), 12));
    model->setShowsScientific(true);
    settle(800);
    take(QStringLiteral("calc-scientific"), panelArea(host.panel(), 12));
    model->setShowsScientific(false);
    model->setShowsConversion(true);
    settle(800);
    take(QStringLiteral("calc-convert"), panelArea(host.panel(), 12));
    model->setShowsConversion(false);
    settings().setAccentChoice(FloatingToolSettings::AccentChoice::custom(QStringLiteral("orange")),
                               tool);
    settings().setBackgroundChoice(ToolBackgroundChoice::sameAsHighlight, tool);
    settle(700);
    take(QStringLiteral("calc-orange"), panelArea(host.panel(), 12));
    settings().setAccentChoice(FloatingToolSettings::AccentChoice::custom(QStringLiteral("mint")),
                               tool);
    settings().setBackgroundChoice(ToolBackgroundChoice::custom, tool);
    settings().setCustomBackground(QColor(0x7B, 0x5C, 0xFF), tool);
    settle(700);
    take(QStringLiteral("calc-custom"), panelArea(host.panel(), 12));
    settings().setAccentChoice(FloatingToolSettings::AccentChoice::tolvaneDefault(), tool);
    settings().setBackgroundChoice(ToolBackgroundChoice::tolvaneDefault, tool);
    host.close();
    settle(400);
}

void Run::smallTools()
{
    const auto centre =
        FloatingToolSettings::PositionChoice::custom(FloatingOpeningPosition::center);
    settings().setPositionChoice(centre, FloatingToolID::currency);
    auto& currency = FloatingTools::host(FloatingToolID::currency);
    currency.show();
    settle(1500);
    take(QStringLiteral("currency"), panelArea(currency.panel(), 12));
    currency.close();
    settings().setEdgeChoice(FloatingToolSettings::EdgeChoice::custom(FloatingCollectionEdge::top),
                             FloatingToolID::worldClock);
    auto& clock = FloatingTools::host(FloatingToolID::worldClock);
    clock.show();
    settle(1200);
    take(QStringLiteral("worldclock"), panelArea(clock.panel(), 0));
    clock.close();

    settings().setPositionChoice(centre, FloatingToolID::timer);
    const auto clearTimers = [this] {
        if (!context.timer)
            return;
        const auto sessions = context.timer->sessions();
        for (const auto& session : sessions)
            context.timer->remove(session.id());
    };
    clearTimers();
    auto& timer = FloatingTools::host(FloatingToolID::timer);
    timer.show();
    settle(1200);
    take(QStringLiteral("timer-ready"), panelArea(timer.panel(), 12));
    if (context.timer)
        context.timer->startCountdown(QStringLiteral("Pomodoro (25m)"), 1500, std::nullopt);
    // A first countdown asks for the notification permission, which steps the panels aside
    // (below the backdrop); the panel comes back as when the user turns to it again.
    timer.bringForward();
    if (FloatingPanel* panel = timer.panel(); panel && panel->levelBeforeStepAside())
        Platform::panelWindows().setLevel(panel, *panel->levelBeforeStepAside());
    settle(3200);
    take(QStringLiteral("timer-running"), panelArea(timer.panel(), 12));
    clearTimers();
    timer.close();
    settle(400);
}

void Run::weatherCalendar()
{
    settings().setEdgeChoice(FloatingToolSettings::EdgeChoice::custom(FloatingCollectionEdge::top),
                             FloatingToolID::weatherCalendar);
    auto& state = WeatherCalendarState::shared();
    state.resetForTesting();
    state.setDailyCount(3);
    auto& host = FloatingTools::host(FloatingToolID::weatherCalendar);
    host.show();
    // The weather model is the panel's: reached through its view once the panel is built.
    if (host.panel())
        if (auto* view = host.panel()->findChild<FloatingWeatherCalendarView*>())
            if (view->context().weather)
                seedWeather(*view->context().weather);
    settle(1800);
    take(QStringLiteral("wc-day"), panelArea(host.panel(), 0));
    state.select(state.today());
    state.openDetails();
    settle(1600);
    take(QStringLiteral("wc-hourly"), panelArea(host.panel(), 0));
    state.returnToDay();
    settle(600);
    state.show(WeatherCalendarState::View::month);
    settle(1000);
    take(QStringLiteral("wc-month"), panelArea(host.panel(), 0));
    state.show(WeatherCalendarState::View::year);
    settle(1000);
    take(QStringLiteral("wc-year"), panelArea(host.panel(), 0));
    state.show(WeatherCalendarState::View::day);
    host.close();
    settle(400);
}

void Run::pass()
{
    navigation();
    clipboard();
    settingsPanes();
    shelf();
    dock();
    launch();
    desktop();
    calculator();
    smallTools();
    weatherCalendar();
}

} // namespace
} // namespace onboardingCaptures

void onboardingCaptureRun(const SelfCheckContext& context)
{
    const auto store = AppStoreOverride::directory();
    if (!AppStoreOverride::isOverridden() || !store ||
        Platform::process().environmentValue(QStringLiteral("APP_SEED")) != QStringLiteral("1")) {
        check(false, QStringLiteral("captures need a seeded scratch store"));
        return;
    }
    onboardingCaptures::Run run{context, {}, *store};
    run.setUp();
    for (const bool dark : {false, true}) {
        OnboardingCapturePass::setAppearance(dark);
        settle(800);
        run.pass();
    }
    QuickPasteKeys::install(nullptr);
    QuickPasteConditions::install(nullptr);
    OnboardingCapturePass::finish();
    // A frame counts once its picture and the ".alt" twin are on disk: a capture tool that
    // never answered leaves the stem listed but the onboarding window without its picture.
    const QStringList& stems = OnboardingCapturePass::captured();
    const QStringList missing =
        CheckUtilities::picturesMissing(OnboardingCapturePass::folder().value_or(QString()), stems);
    qsizetype n = 0;
    for (const QString& stem : stems)
        if (!missing.contains(stem + QStringLiteral(".png")) &&
            !missing.contains(stem + QStringLiteral(".alt.png")))
            ++n;
    check(n >= 60 && missing.isEmpty(), QStringLiteral("captured %1 frames").arg(n),
          [&] { return CheckUtilities::listForm(missing); });
}

} // namespace FloatingCalculatorSelfTest
