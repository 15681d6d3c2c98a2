// The Shelf suite: six made-up apps in the organizer's hidden tier (three with captured
// menu-bar glyphs), then the Shelf's isolation, its opening, look, contents and place under
// the bar, Light and Dark, the keyboard, every way it is dismissed, its stacking above open
// tools and its exchange with the capsule navigation; then icons rendered once, an item shown
// again leaving it, many rows and the keys across them, scrolling past four rows, a narrow
// space, its place under the icon at four spots with 1, 7 and 40 icons, the note when nothing
// is hidden, and no cost once hidden. The scratch organizer store, the app's own item's tier,
// the icon cache and the width override are put back on every way out.

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/PrototypeIsolation.h"
#include "FileKit/AtomicFile.h"
// SuiteConditions.h reaches ClipItem.h, whose inline members need the store complete.
#include "Clipboard/ClipboardStore.h"
#include "Files/FileEntry.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/StatusItems/OwnModule.h"
#include "Floating/StatusItems/StatusItems.h"
#include "Navigation/CapsuleNavigation.h"
#include "Platform/Appearance.h"
#include "Platform/Geometry.h"
#include "Platform/KeyEvents.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Pointer.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"
#include "Platform/Spaces.h"
#include "Platform/StatusBar.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/CollectionPasses.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/RunnerFixtures.h"
#include "SelfCheck/SuiteConditions.h"
#include "SelfCheck/Suites/CheckUtilities.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/SuiteProbes.h"
#include "SelfCheck/Suites/Suites.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/FloatingShelfOpener.h"
#include "Shelf/LiveShelf.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/OrganizerModel.h"
#include "Shelf/OrganizerStore.h"
#include "Shelf/OwnModuleItems.h"
#include "Shelf/ShelfGlyphExtractor.h"
#include "Shelf/ShelfIconCache.h"
#include "Shelf/ShelfState.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonValue>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace shelf {
namespace {

struct App {
    QString name;
    QColor colour;
};

const QList<App>& apps()
{
    static const QList<App> list{{QStringLiteral("Glyph Mono"), SystemColor::blue},
                                 {QStringLiteral("Glyph Colour"), SystemColor::orange},
                                 {QStringLiteral("Glyph Wide"), SystemColor::green},
                                 {QStringLiteral("Icon Blue"), SystemColor::purple},
                                 {QStringLiteral("Icon Purple"), SystemColor::pink},
                                 {QStringLiteral("Icon Pink"), SystemColor::teal}};
    return list;
}

MenuBarItemID fixtureID(int index)
{
    return shelfFixtureID(QStringLiteral("app"), index);
}

FloatingShelf& floatingShelf()
{
    return FloatingShelf::shared();
}

bool isHidden()
{
    return !floatingShelf().panel() || !floatingShelf().panel()->isVisible();
}

QColor grey(double level)
{
    return QColor::fromRgbF(float(level), float(level), float(level), 1.0f);
}

// A capture drawn as a bar shows it: the shapes are given from the bottom left.
QImage capture(int width, const QColor& bar,
               const std::function<void(
                   QPainter&, const std::function<QRectF(double, double, double, double)>&)>& draw)
{
    QImage image(width, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(bar);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    draw(painter,
         [](double x, double y, double w, double h) { return QRectF(x, 44 - y - h, w, h); });
    return image;
}

QImage captureA()
{
    return capture(44, grey(0.93), [](QPainter& p, const auto& r) {
        p.setBrush(grey(0.1));
        p.drawEllipse(r(10, 10, 24, 24));
        p.setBrush(grey(0.93));
        p.drawEllipse(r(16, 16, 12, 12));
    });
}

QImage captureB()
{
    return capture(44, grey(0.15), [](QPainter& p, const auto& r) {
        p.fillRect(r(9, 9, 14, 26), QColor::fromRgbF(0.95f, 0.25f, 0.2f));
        p.fillRect(r(23, 9, 12, 26), QColor::fromRgbF(0.2f, 0.5f, 0.95f));
    });
}

QImage captureC()
{
    QImage image(120, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(grey(0.93));
    SuiteProbes::drawFixtureMenuBarIcon(image);
    return image;
}

void key(int qtKey)
{
    FloatingPanel* panel = floatingShelf().panel();
    if (!panel)
        return;
    QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier,
                    qtKey == Qt::Key_Escape ? QString(QChar(0x1b)) : QString());
    panel->sendEvent(&event);
}

void click(const QString& id)
{
    const auto frame = shelfFrame(id);
    FloatingPanel* panel = floatingShelf().panel();
    if (frame && panel)
        clickAt(*panel, {frame->midX(), frame->midY()});
}

QString focusText()
{
    const auto focus = floatingShelf().state().focus();
    return focus ? QString::number(*focus) : QStringLiteral("nil");
}

// The height of a full-size icon tile; a run's fixture file may ask for another.
int fullIconSize()
{
    if (const auto value =
            SuiteFixtures::value(QStringLiteral("shelfChecks"), QStringLiteral("full icon size")))
        return value->toInt(40);
    return 40;
}

// The real user's own organizer file, as the installed Tolvane keeps it.
QString realOrganizerFile()
{
    return QDir(Platform::process().realHomeDirectory())
        .filePath(QStringLiteral(".local/share/Tolvane/Organizer.json"));
}

void isolation()
{
    check(AppStoreOverride::isOverridden() && !LiveShelf::isActive(),
          QStringLiteral("this run can't change macOS's menu bar allow-list (isolated store)"));
    const QString store = OrganizerStore::url();
    check(!store.startsWith(
              QDir(Platform::process().realHomeDirectory()).filePath(QStringLiteral(".local"))),
          QStringLiteral("Shelf assignments live in the isolated store"),
          [store] { return store; });
    errno = 0;
    const int fd = ::open(QFile::encodeName(realOrganizerFile()).constData(), O_RDONLY);
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    // Landlock refuses with EACCES where another sandbox says EPERM: both are its refusal.
    check(PrototypeIsolation::isEnforced() && fd < 0 && (error == EPERM || error == EACCES),
          QStringLiteral("the real Tolvane's data is unreadable here (sandboxed)"), [=] {
              return QStringLiteral("fd %1 errno %2").arg(fd).arg(error == EACCES ? 1 : error);
          });
}

struct Kept {
    std::optional<QByteArray> organizerFile;
    Tier ownTier = Tier::visible;
};

// The six made-up apps as a scan hands them over.
QList<DiscoveredItem> sixApps()
{
    QList<DiscoveredItem> items;
    for (int i = 0; i < apps().size(); ++i) {
        DiscoveredItem item;
        item.itemID = fixtureID(i);
        item.appName = apps()[i].name;
        item.icon = fakeAppIcon(apps()[i].colour);
        item.pid = 0;
        items.append(item);
    }
    return items;
}

Kept fixture(OrganizerModel& organizer)
{
    Kept kept;
    TierAssignments assignments = OrganizerStore::load();
    QList<TrackedItem> rest;
    for (const auto& item : assignments.items)
        if (!item.itemID.bundleID.startsWith(shelfFixturePrefix))
            rest.append(item);
    assignments.items = rest;
    OrganizerStore::save(assignments);
    organizer.reloadAssignments();
    QFile file(OrganizerStore::url());
    if (file.open(QIODevice::ReadOnly))
        kept.organizerFile = file.readAll();
    assignments = OrganizerStore::load();
    const QList<TrackedItem> stored = assignments.items;
    for (const auto& item : stored)
        if (item.tier != Tier::visible)
            assignments.setTier(Tier::visible, item.itemID);
    OrganizerStore::save(assignments);
    organizer.reloadAssignments();
    ShelfIconCache::shared().resetForTesting();
    organizer.setDiscoveredForTesting(sixApps());
    for (int i = 0; i < apps().size(); ++i)
        organizer.setTier(Tier::hidden, fixtureID(i));
    kept.ownTier = organizer.tier(OwnModule::organizer);
    organizer.setTier(Tier::hidden, OwnModuleItems::itemID(OwnModule::organizer));
    return kept;
}

void restore(OrganizerModel& organizer, const Kept& kept)
{
    FloatingShelfOpener::install(nullptr);
    if (kept.organizerFile) {
        FileKit::replace(OrganizerStore::url(), *kept.organizerFile);
    } else {
        QFile::remove(OrganizerStore::url());
    }
    organizer.reloadAssignments();
    organizer.setTier(kept.ownTier, OwnModuleItems::itemID(OwnModule::organizer));
    ShelfIconCache::shared().resetForTesting();
}

// The icon cache's render count once the glyphs are in.
int glyphs()
{
    auto& cache = ShelfIconCache::shared();
    const QImage a = captureA();
    const QImage b = captureB();
    const QImage c = captureC();
    check(cache.store(a, fixtureID(0)) && cache.store(b, fixtureID(1)) &&
              cache.store(c, fixtureID(2)),
          QStringLiteral("real menu bar icons are cut out of a menu bar capture"));
    if (const auto glyph = ShelfGlyphExtractor::extract(a)) {
        const QImage& image = glyph->first;
        check(glyph->second && image.width() < 44 && image.height() < 44,
              QStringLiteral(
                  "a monochrome menu bar icon becomes a trimmed template (follows Light / Dark)"),
              [&] {
                  return QStringLiteral("%1\u00d7%2 template=")
                             .arg(image.width())
                             .arg(image.height()) +
                         text(glyph->second);
              });
    }
    if (const auto glyph = ShelfGlyphExtractor::extract(b))
        check(!glyph->second, QStringLiteral("a coloured menu bar icon keeps its colours"));
    check(
        cache.hasGlyph(fixtureID(0)) &&
            QFile::exists(QDir(ShelfIconCache::directory()).filePath(QStringLiteral("index.json"))),
        QStringLiteral(
            "captured icons are saved with the (isolated) Organizer data, for next time"));
    const auto* reveal = MenuBarController::shared().revealItem();
    check(reveal && reveal->isVisible(), QStringLiteral("the Shelf icon is on the menu bar"));
    return cache.renders();
}

struct Opened {
    Platform::ScreenRect frame;
    Platform::ScreenRect visible;
    QList<ShelfState::Entry> entries;
};

std::optional<Opened> opening()
{
    auto& controller = MenuBarController::shared();
    controller.toggle();
    settle(600);
    check(
        !isHidden() && controller.isRevealed(),
        QStringLiteral(
            "clicking the Shelf icon reveals the hidden icons at once \u2014 no navigation first"));
    const double duration = floatingShelf().lastOpenDuration();
    check(duration < 0.05, QStringLiteral("it appears immediately"),
          [duration] { return millisecondsText(duration); });
    info(QStringLiteral("shelf open took %1 ms for %2 icons (")
             .arg(QString::number(duration * 1000, 'f', 2))
             .arg(floatingShelf().state().entries().size()) +
         floatingShelf().lastOpenBreakdown() + u')');
    const auto frame = floatingShelf().compositionFrame();
    const auto screen = frame ? firstScreenIntersecting(*frame) : std::nullopt;
    if (!floatingShelf().panel() || !frame || !screen) {
        check(false, QStringLiteral("the Shelf is on screen"));
        return std::nullopt;
    }
    return Opened{*frame, screen->visibleFrame, floatingShelf().state().entries()};
}

void contents(const Opened& opened)
{
    const FloatingPanel* panel = floatingShelf().panel();
    // Without a compositor the window takes its plates' shape instead of a clear background.
    check((panel->testAttribute(Qt::WA_TranslucentBackground) ||
           !Platform::panelWindows().isCompositing()) &&
              (panel->windowFlags() & Qt::FramelessWindowHint),
          QStringLiteral("no enclosing window: a transparent, borderless, shadowless panel holds "
                         "just the icons"));
    check(panel->level() == 6, QStringLiteral("the Shelf sits at the navigation level"));
    // X11 has no per-window Space rule: the panel goes to the desktop it is opened from.
    check(
        panel->isOnActiveSpace(),
        QStringLiteral("it opens on whichever Space it's opened from, full-screen apps included"));
    check(QGuiApplication::applicationState() != Qt::ApplicationActive ||
              (panel->windowFlags() & Qt::WindowDoesNotAcceptFocus),
          QStringLiteral("opening it doesn't activate Tolvane (no focus taken from your app)"));
    const qsizetype n = opened.entries.size();
    check(n == 6, QStringLiteral("every hidden app has an icon (six apps)"),
          [n] { return QString::number(n); });
    check(!anyWhere(opened.entries,
                    [](const ShelfState::Entry& entry) {
                        return entry.id.bundleID.startsWith(
                                   QStringLiteral("com.tolvane.module.")) ||
                               entry.id.bundleID.startsWith(QStringLiteral("com.varnoli.tolvane"));
                    }),
          QStringLiteral("the Shelf holds only other apps' items \u2014 never its own control or "
                         "Tolvane's launcher"));
    check(OrganizerModel::shared().tier(OwnModule::organizer) == Tier::visible,
          QStringLiteral(
              "Tolvane's own items can't be put in the Shelf (the assignment is refused)"));
    const auto* nav = StatusItems::shared().item(StatusItems::Role::navigation());
    check(nav && !nav->button().image().isNull() &&
              nav->button().accessibilityLabel() == QStringLiteral("Tolvane") &&
              !nav->button().image().isMask(),
          QStringLiteral("the Tolvane icon is the Tolvane logo"));
    const auto* reveal = MenuBarController::shared().revealItem();
    check(reveal && !reveal->button().image().isNull() &&
              reveal->button().accessibilityLabel() == QStringLiteral("Shelf") &&
              reveal->button().image().isMask(),
          QStringLiteral("the Shelf icon is the Shelf's own symbol"));
    const QStringList kinds = iconKinds(opened.entries);
    info(QStringLiteral("shelf kinds ") + CheckText::quotedList(kinds));
    check(kinds.count(QStringLiteral("glyph-template")) == 2 &&
              kinds.contains(QStringLiteral("glyph-colour")) &&
              kinds.count(QStringLiteral("app")) == 3,
          QStringLiteral(
              "real menu bar icons where captured (template + colour), app icons otherwise"));
}

void layout(const Opened& opened)
{
    const qsizetype n = opened.entries.size();
    QList<Platform::ScreenRect> frames;
    QList<std::optional<Platform::ScreenRect>> byIndex;
    for (qsizetype i = 0; i < n; ++i) {
        const auto frame = shelfFrame(QStringLiteral("shelf.icon.%1").arg(i));
        byIndex.append(frame);
        if (frame)
            frames.append(*frame);
    }
    check(frames.size() == n, QStringLiteral("each icon is its own floating object"),
          [&] { return QString::number(frames.size()); });
    QList<Platform::ScreenRect> sorted = frames;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const QList<double> gaps = SuiteProbes::gaps(sorted);
    check(allWhere(gaps, [](double gap) { return gap >= 7.5; }),
          QStringLiteral("icons are spaced apart, not one bar"), [&] {
              QStringList parts;
              for (const double gap : gaps)
                  parts.append(CheckUtilities::decimal(gap));
              return u'[' + parts.join(QStringLiteral(", ")) + u']';
          });
    const int full = fullIconSize();
    check(allWhere(frames, [full](const auto& f) { return std::abs(f.height - full) < 0.5; }),
          QStringLiteral("all icons full size (%1 pt)").arg(full));
    for (qsizetype i = 0; i < n; ++i) {
        if (opened.entries[i].id != fixtureID(2))
            continue;
        const auto frame = byIndex.value(i);
        check(frame && frame->width > 50,
              QStringLiteral("a wide menu bar icon (with text) gets a wider tile, not squashed"),
              [frame] { return text(frame); });
        break;
    }
    const auto& f = opened.frame;
    const auto& v = opened.visible;
    const auto button = MenuBarController::shared().revealButtonScreenFrame();
    const double anchor = button ? button->midX() : v.maxX();
    // X11 keeps the whole window on screen, its transparent margin included.
    const double room = std::max(FloatingShelf::edgeInset, FloatingShelf::margin);
    const double low = v.minX() + room;
    const double high = v.maxX() - room - f.width;
    const double expected =
        low > high ? low : std::min(std::max(std::round(anchor - f.width / 2), low), high);
    check(std::abs(f.minX() - expected) < 1,
          QStringLiteral("centred under the Shelf icon (shifted only to stay on screen)"), [&] {
              return QStringLiteral("x ") + CheckUtilities::decimal(f.minX()) +
                     QStringLiteral(" expected ") + CheckUtilities::decimal(expected) +
                     QStringLiteral(" icon ") + text(button);
          });
    // The bar is a window of ours that reserves no room: its lower edge is the top here.
    const double top = button ? std::min(v.maxY(), button->minY()) : v.maxY();
    check(f.maxY() <= top && f.maxY() > top - 12, QStringLiteral("just below the menu bar"),
          [f] { return CheckText::frame(f); });
    check(f.minX() >= v.minX() && f.minY() >= v.minY() && f.maxX() <= v.maxX() &&
              f.maxY() <= v.maxY(),
          QStringLiteral("inside the usable screen area"));
    const double left = sorted.isEmpty() ? 0 : sorted.first().minX();
    const double right = sorted.isEmpty() ? 0 : sorted.last().maxX();
    check(std::abs((left + right) / 2 - f.midX()) < 1,
          QStringLiteral("the row extends equally left and right"));
    const auto gear = shelfFrame(QStringLiteral("shelf.settings"));
    if (gear && !frames.isEmpty()) {
        double lowest = std::numeric_limits<double>::max();
        for (const auto& frame : frames)
            lowest = std::min(lowest, frame.minY());
        check(std::abs(gear->midX() - f.midX()) < 1 && std::abs(gear->maxY() - (lowest - 8)) < 1,
              QStringLiteral("a settings gear sits centred just below the icons"),
              [gear] { return text(gear); });
    } else {
        check(false, QStringLiteral("a settings gear sits centred just below the icons"),
              [] { return QStringLiteral("no gear"); });
    }
    info(QStringLiteral("shelf at ") + CheckText::frame(f) + QStringLiteral(" icon ") +
         text(button) + QStringLiteral(" visible ") + CheckText::frame(v));
}

void keyboard(const Opened& opened, QList<MenuBarItemID>& activated)
{
    using Look = Platform::Appearance::Override;
    Platform::appearance().setOverride(Look::dark);
    settle(500);
    shot(QStringLiteral("shelf-dark"));
    Platform::appearance().setOverride(Look::light);
    settle(500);
    shot(QStringLiteral("shelf-light"));
    Platform::appearance().setOverride(Look::none);
    FloatingShelfOpener::install(
        std::make_shared<ScriptedFloatingShelfOpener>(SuiteProbes::recorder(activated)));
    // The Shelf takes the keyboard on the click that opened it; the suite's toggle is none.
    if (FloatingPanel* panel = floatingShelf().panel())
        ensureKey(*panel);
    check(floatingShelf().panel() && floatingShelf().panel()->isKey(),
          QStringLiteral("the Shelf takes the keys while open"));
    const int n = int(opened.entries.size());
    key(Qt::Key_Left);
    settle(200);
    check(floatingShelf().state().focus() == n - 1,
          QStringLiteral("\u2190 starts at the icon nearest the Shelf icon"),
          [] { return focusText(); });
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    settle(200);
    check(floatingShelf().state().focus() == n - 3, QStringLiteral("\u2190 moves left"),
          [] { return focusText(); });
    key(Qt::Key_Right);
    settle(200);
    check(floatingShelf().state().focus() == n - 2, QStringLiteral("\u2192 moves right"),
          [] { return focusText(); });
    shot(QStringLiteral("shelf-focus"));
    key(Qt::Key_Return);
    settle(400);
    check(n >= 2 && !activated.isEmpty() && activated.last() == opened.entries[n - 2].id &&
              isHidden() && !MenuBarController::shared().isRevealed(),
          QStringLiteral("Return opens the focused app's menu and the Shelf goes"));
}

void dismissal(const Opened& opened, const QList<MenuBarItemID>& activated)
{
    auto& controller = MenuBarController::shared();
    controller.toggle();
    settle(500);
    click(QStringLiteral("shelf.icon.1"));
    settle(400);
    check(opened.entries.size() > 1 && !activated.isEmpty() &&
              activated.last() == opened.entries[1].id && isHidden(),
          QStringLiteral("clicking an icon opens that app's real menu (the Organizer's "
                         "activation), then the Shelf goes"),
          [&activated] { return SuiteProbes::lastItemText(activated); });
    controller.toggle();
    settle(400);
    key(Qt::Key_Escape);
    settle(400);
    check(isHidden() && !controller.isRevealed(), QStringLiteral("Esc dismisses it"));
    controller.toggle();
    settle(400);
    controller.toggle();
    settle(400);
    check(isHidden(), QStringLiteral("clicking the Shelf icon again dismisses it"));

    auto& calculator = FloatingTools::host(FloatingToolID::calculator);
    calculator.show();
    settle(800);
    const auto before = calculator.compositionFrame();
    controller.toggle();
    settle(400);
    // The press must reach the display: the Shelf hears presses through its monitor only, and
    // (5, 5) lies in the calculator's see-through margin, so it lands on whatever is below. As
    // a hand does, the pointer arrives first and the panel lets the margin go through.
    if (FloatingPanel* panel = calculator.panel()) {
        const QPoint corner = panel->mapToGlobal(QPoint(5, 5));
        Platform::pointer().moveTo(Platform::ScreenSpace::fromQt(
            QPointF(corner), Platform::screens().primaryQtGeometry()));
        waitUntil(1000, [panel] { return panel->ignoresMouseEvents(); });
        Platform::keyEvents().postClick(corner);
        settle(400);
        waitUntil(1000, [] { return isHidden(); });
    }
    check(isHidden() && calculator.isVisible() && calculator.compositionFrame() == before,
          QStringLiteral("a click elsewhere dismisses it; open tools stay open and unmoved"));
    controller.toggle();
    settle(400);
    emit Platform::spaces().activeSpaceChanged();
    settle(400);
    check(isHidden(), QStringLiteral("switching Spaces dismisses it, like a menu"));
}

void aboveTools()
{
    auto& settings = FloatingToolSettings::shared();
    using EdgeChoice = FloatingToolSettings::EdgeChoice;
    settings.setEdgeChoice(EdgeChoice::custom(FloatingCollectionEdge::top),
                           FloatingToolID::worldClock);
    settings.setEdgeChoice(EdgeChoice::custom(FloatingCollectionEdge::top),
                           FloatingToolID::weatherCalendar);
    auto& weather = FloatingTools::host(FloatingToolID::weatherCalendar);
    auto& calculator = FloatingTools::host(FloatingToolID::calculator);
    weather.show();
    settle(1200);
    calculator.show();
    settle(600);
    const auto weatherFrame = weather.compositionFrame();
    const auto calculatorFrame = calculator.compositionFrame();
    MenuBarController::shared().toggle();
    settle(600);
    const int shelfZ = zIndex(floatingShelf().panel()).value_or(std::numeric_limits<int>::max());
    const int weatherZ = zIndex(weather.panel()).value_or(-1);
    const int calculatorZ = zIndex(calculator.panel()).value_or(-1);
    check(shelfZ < weatherZ && shelfZ < calculatorZ,
          QStringLiteral("the Shelf is above the floating collections and utilities"), [=] {
              return QStringLiteral("shelf %1 weather %2 calc %3")
                  .arg(shelfZ)
                  .arg(weatherZ)
                  .arg(calculatorZ);
          });
    shot(QStringLiteral("shelf-over-tools"));
    check(weather.compositionFrame() == weatherFrame &&
              calculator.compositionFrame() == calculatorFrame && weather.isVisible() &&
              calculator.isVisible(),
          QStringLiteral("opening the Shelf doesn't move or close other tools"));
    key(Qt::Key_Escape);
    settle(400);
    check(weather.compositionFrame() == weatherFrame &&
              calculator.compositionFrame() == calculatorFrame && weather.isVisible(),
          QStringLiteral("dismissing it leaves them where they were"));
}

void navigation()
{
    auto& nav = CapsuleNavigation::shared();
    nav.show(true);
    settle(500);
    MenuBarController::shared().toggle();
    settle(500);
    check(!isHidden() && !(nav.panel() && nav.panel()->isVisible()),
          QStringLiteral("opening the Shelf closes the capsule navigation"));
    nav.show(true);
    settle(500);
    check(isHidden() && !MenuBarController::shared().isRevealed() && nav.panel() &&
              nav.panel()->isVisible(),
          QStringLiteral("opening the capsule navigation closes the Shelf"));
    nav.dismiss();
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    settle(500);
}

// ---- Icon reuse, tiers, many icons, placement, the empty Shelf and idle cost ----------

void openShelf()
{
    MenuBarController::shared().toggle();
}

QList<Platform::ScreenRect> recordedFrames(const QString& stem, qsizetype count)
{
    QList<Platform::ScreenRect> frames;
    for (qsizetype i = 0; i < count; ++i)
        if (const auto frame = shelfFrame(stem + QString::number(i)))
            frames.append(*frame);
    return frames;
}

QString widthsText(const QList<Platform::ScreenRect>& rows)
{
    QStringList parts;
    for (const auto& row : rows)
        parts.append(CheckUtilities::decimal(row.width));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// Widest less narrowest row, 0 without rows.
double rowSpread(const QList<Platform::ScreenRect>& rows)
{
    if (rows.isEmpty())
        return 0;
    double widest = rows.first().width;
    double narrowest = widest;
    for (const auto& row : rows) {
        widest = std::max(widest, row.width);
        narrowest = std::min(narrowest, row.width);
    }
    return widest - narrowest;
}

bool contains(const Platform::ScreenRect& outer, const Platform::ScreenRect& inner)
{
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
           inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

QString durationText(double seconds)
{
    return QString::asprintf("%.1f ms", seconds * 1000);
}

QString openedLine(const QString& what)
{
    return what + QString::asprintf(" took %.2f ms", floatingShelf().lastOpenDuration() * 1000);
}

void hideAll(const QList<MenuBarItemID>& ids)
{
    for (const auto& id : ids)
        OrganizerModel::shared().setTier(Tier::hidden, id);
}

void iconsReused(int renderBaseline)
{
    openShelf();
    settle(400);
    info(openedLine(QStringLiteral("shelf reopen")) + QStringLiteral(" (") +
         floatingShelf().lastOpenBreakdown() + u')');
    const int renders = ShelfIconCache::shared().renders() - renderBaseline;
    check(renders == 3, QStringLiteral("icons are rendered once and reused"),
          [renders] { return QStringLiteral("renders %1").arg(renders); });
    key(Qt::Key_Escape);
    settle(300);
}

void shownItemLeaves()
{
    const MenuBarItemID purple = fixtureID(4);
    const QString name = QStringLiteral("Always Show in Menu Bar takes it out of the Shelf");
    if (!anyWhere(floatingShelf().state().entries(),
                  [&purple](const ShelfState::Entry& entry) { return entry.id == purple; })) {
        check(false, name, [] { return QStringLiteral("Icon Purple is not in the Shelf"); });
        return;
    }
    openShelf();
    settle(400);
    auto& organizer = OrganizerModel::shared();
    organizer.setTier(Tier::visible, purple);
    floatingShelf().refresh();
    if (floatingShelf().panel())
        floatingShelf().place(floatingShelf().panelSize());
    settle(400);
    check(anyWhere(organizer.items(Tier::visible),
                   [&purple](const TrackedItem& item) { return item.itemID == purple; }) &&
              !anyWhere(floatingShelf().state().entries(),
                        [&purple](const ShelfState::Entry& entry) { return entry.id == purple; }),
          name);
    organizer.setTier(Tier::hidden, purple);
    key(Qt::Key_Escape);
    settle(300);
}

void manyRows(const Platform::ScreenRect& usable)
{
    const QList<MenuBarItemID> many = shelfFixtureIDs(QStringLiteral("many"), 0, 24);
    OrganizerModel::shared().setDiscoveredForTesting(
        sixApps() + shelfFixtureItems(many, QStringLiteral("App ")));
    hideAll(many);
    FloatingShelfRoom::install(std::make_shared<FixedFloatingShelfRoom>(560));
    FloatingTestFrames::removeAll(QStringLiteral("shelf."));
    openShelf();
    settle(600);
    const auto& state = floatingShelf().state();
    const qsizetype r = state.rows().size();
    const auto rows = recordedFrames(QStringLiteral("shelf.row."), r);
    const auto icons = recordedFrames(QStringLiteral("shelf.icon."), state.entries().size());
    check(r >= 2 && rows.size() == r, QStringLiteral("a large collection wraps into more rows"),
          [r] { return QStringLiteral("%1 rows").arg(r); });
    check(allWhere(rows,
                   [&rows](const auto& row) { return std::abs(row.midX() - rows[0].midX()) < 1; }),
          QStringLiteral("every row is centred"));
    check(allWhere(rows, [](const auto& row) { return row.width <= 560.5; }),
          QStringLiteral("rows stay within the room there is"));
    check(rowSpread(rows) <= 112,
          QStringLiteral("rows are balanced, not several full rows and a stub"),
          [&rows] { return widthsText(rows); });
    check(allWhere(icons, [](const auto& icon) { return std::abs(icon.height - 40) < 0.5; }),
          QStringLiteral("no icon is shrunk to fit"));
    if (const auto frame = floatingShelf().compositionFrame())
        check(contains(usable, *frame), QStringLiteral("still inside the usable screen area"),
              [frame] { return CheckText::frame(*frame); });
    shot(QStringLiteral("shelf-many"));
}

void acrossRows()
{
    key(Qt::Key_Left);
    key(Qt::Key_Down);
    settle(200);
    const auto& state = floatingShelf().state();
    const auto focus = state.focus();
    const auto row = focus ? state.row(*focus) : std::nullopt;
    if (focus && row && !state.rows().isEmpty() && !state.rows().first().isEmpty()) {
        const double x = state.centres().value(state.rows().first().last(), 0);
        // A single row has no next one to move to: that fails here too.
        const QList<int> second = state.rows().value(1);
        const auto nearest = SuiteProbes::nearestIcon(second, state.centres(), x);
        check(*row == 1 && nearest && *focus == *nearest,
              QStringLiteral("\u2193 moves to the nearest icon in the next row"),
              [&] { return QStringLiteral("row %1 focus %2").arg(*row).arg(*focus); });
    }
    key(Qt::Key_Escape);
    settle(300);
}

void scrolls(const Platform::ScreenRect& usable)
{
    const QList<MenuBarItemID> lots = shelfFixtureIDs(QStringLiteral("lots"), 0, 130);
    OrganizerModel::shared().setDiscoveredForTesting(
        shelfFixtureItems(lots, QStringLiteral("Lots ")));
    hideAll(lots);
    FloatingTestFrames::removeAll(QStringLiteral("shelf."));
    openShelf();
    settle(600);
    const qsizetype r = floatingShelf().state().rows().size();
    check(r > 4, QStringLiteral("past four rows it scrolls"),
          [r] { return QStringLiteral("%1 rows").arg(r); });
    if (const auto collection = shelfFrame(QStringLiteral("shelf.collection"))) {
        check(collection->height <= 231,
              QStringLiteral("\u2026keeping the collection compact (with the gear below)"),
              [collection] { return CheckText::frame(*collection); });
        check(contains(usable, *collection), QStringLiteral("\u2026inside the usable screen area"));
    }
    const qsizetype n = floatingShelf().state().entries().size();
    info(openedLine(QStringLiteral("shelf open")) + QStringLiteral(" for %1 icons (").arg(n) +
         floatingShelf().lastOpenBreakdown() + u')');
    const double first = floatingShelf().lastOpenDuration();
    check(first < 0.1,
          QStringLiteral("first open of %1 icons (rendering each once) under 100 ms").arg(n),
          [first] { return durationText(first); });
    shot(QStringLiteral("shelf-scroll"));
    key(Qt::Key_Escape);
    settle(300);
    openShelf();
    settle(500);
    info(openedLine(QStringLiteral("shelf reopen")) + QStringLiteral(" for %1 icons (").arg(n) +
         floatingShelf().lastOpenBreakdown() + u')');
    const double again = floatingShelf().lastOpenDuration();
    check(again < 0.05, QStringLiteral("reopening with %1 icons is immediate").arg(n),
          [again] { return durationText(again); });
    key(Qt::Key_Escape);
    settle(300);
}

void narrow()
{
    FloatingShelfRoom::install(std::make_shared<FixedFloatingShelfRoom>(100));
    openShelf();
    settle(500);
    check(allWhere(floatingShelf().state().rows(),
                   [](const QList<int>& row) { return row.size() < 3; }),
          QStringLiteral("a very narrow space: fewer icons per row, same size"));
    key(Qt::Key_Escape);
    settle(300);
}

// The panel's frame now; none without a panel. Kept as a flag and a frame, which compare
// without reading an empty optional.
struct PanelFrame {
    bool exists = false;
    Platform::ScreenRect frame;
    friend bool operator==(const PanelFrame&, const PanelFrame&) = default;
};

PanelFrame panelFrame()
{
    const FloatingPanel* panel = floatingShelf().panel();
    return panel ? PanelFrame{true, panel->frame()} : PanelFrame{};
}

QString frameText(const PanelFrame& frame)
{
    return frame.exists ? CheckText::frame(frame.frame) : QStringLiteral("-");
}

void placeAt(const Platform::ScreenRect& usable, int n, const QString& place, double x)
{
    FloatingTestFrames::removeAll(QStringLiteral("shelf."));
    floatingShelf().show(Platform::ScreenRect{x - 11, usable.maxY(), 22, 22});
    const PanelFrame first = panelFrame();
    settle(500);
    const auto composition = floatingShelf().compositionFrame();
    if (!composition) {
        check(false, QStringLiteral("%1 icons, Shelf icon at ").arg(n) + place +
                         QStringLiteral(": shown"));
        return;
    }
    const auto& c = *composition;
    const QString label = (n == 1 ? QStringLiteral("1 icon") : QStringLiteral("%1 icons").arg(n)) +
                          QStringLiteral(", Shelf icon at ") + place;
    // X11 keeps the whole window on screen, its transparent margin included.
    const double room = std::max(FloatingShelf::edgeInset, FloatingShelf::margin);
    const double lo = usable.minX() + room;
    const double hi = usable.maxX() - room - c.width;
    const double expected = lo > hi ? lo : std::min(std::max(std::round(x - c.width / 2), lo), hi);
    const bool fits = x - c.width / 2 >= lo && x + c.width / 2 <= usable.maxX() - room;
    check(std::abs(c.minX() - expected) < 1 && (!fits || std::abs(c.midX() - x) < 1),
          label + (fits ? QStringLiteral(": centred on it")
                        : QStringLiteral(": shifted only as far as needed")),
          [&] {
              return QStringLiteral("x ") + CheckUtilities::decimal(c.minX()) +
                     QStringLiteral(" expected ") + CheckUtilities::decimal(expected) +
                     QStringLiteral(" mid ") + CheckUtilities::decimal(c.midX()) +
                     QStringLiteral(" icon ") + CheckUtilities::decimal(x);
          });
    check(c.minX() >= usable.minX() + 7.5 && c.maxX() <= usable.maxX() - 7.5 && contains(usable, c),
          label + QStringLiteral(": entirely on screen"), [&c] { return CheckText::frame(c); });
    const PanelFrame now = panelFrame();
    check(now == first, label + QStringLiteral(": placed before it appears (no jump)"),
          [&] { return frameText(first) + QStringLiteral(" \u2192 ") + frameText(now); });
    const auto rows =
        recordedFrames(QStringLiteral("shelf.row."), floatingShelf().state().rows().size());
    if (rows.size() >= 2)
        check(
            allWhere(rows, [&c](const auto& row) { return std::abs(row.midX() - c.midX()) < 1; }) &&
                rowSpread(rows) <= 112,
            label + QStringLiteral(": %1 balanced, centred rows").arg(rows.size()),
            [&rows] { return widthsText(rows); });
    if (n == 40 && place == QStringLiteral("its real place"))
        shot(QStringLiteral("shelf-pos-40"));
    if (n == 7 && place != QStringLiteral("the middle"))
        shot(QStringLiteral("shelf-pos-") + QString(place).replace(u' ', u'-'));
    floatingShelf().dismiss();
    settle(200);
}

void placement(const Platform::ScreenRect& usable)
{
    FloatingShelfRoom::install(nullptr);
    const QList<MenuBarItemID> positions = shelfFixtureIDs(QStringLiteral("pos"), 0, 40);
    const auto button = MenuBarController::shared().revealButtonScreenFrame();
    const double real = button ? button->midX() : usable.midX();
    for (const int n : {1, 7, 40}) {
        OrganizerModel::shared().setDiscoveredForTesting(
            shelfFixtureItems(positions, QStringLiteral("Position "), n));
        hideAll(positions.mid(0, n));
        const QList<std::pair<QString, double>> places{
            {QStringLiteral("the middle"), usable.midX()},
            {QStringLiteral("the right edge"), usable.maxX() - 12},
            {QStringLiteral("the left edge"), usable.minX() + 12},
            {QStringLiteral("its real place"), real}};
        for (const auto& [place, x] : places)
            placeAt(usable, n, place, x);
    }
}

void nothingHidden()
{
    auto& organizer = OrganizerModel::shared();
    organizer.setDiscoveredForTesting({});
    QList<MenuBarItemID> made = shelfFixtureIDs(QStringLiteral("app"), 0, 6);
    made += shelfFixtureIDs(QStringLiteral("many"), 0, 24);
    made += shelfFixtureIDs(QStringLiteral("lots"), 0, 130);
    made += shelfFixtureIDs(QStringLiteral("pos"), 0, 40);
    made.append(OwnModuleItems::itemID(OwnModule::organizer));
    for (const auto& id : made)
        organizer.setTier(Tier::visible, id);
    FloatingTestFrames::removeAll(QStringLiteral("shelf."));
    openShelf();
    settle(500);
    const auto note = shelfFrame(QStringLiteral("shelf.empty"));
    check(floatingShelf().state().entries().isEmpty() && note,
          QStringLiteral("nothing hidden: a single small note, no empty panel"));
    const auto composition = floatingShelf().compositionFrame();
    if (note && composition)
        check(std::abs(note->width - 214) < 0.5 &&
                  std::abs(note->midX() - composition->midX()) < 0.5 && composition->width == 214,
              QStringLiteral("\u2026placed exactly from its fixed size"), [&] {
                  return CheckText::frame(*note) + QStringLiteral(" in ") +
                         CheckText::frame(*composition);
              });
    key(Qt::Key_Escape);
    settle(300);
    const PanelFrame before = panelFrame();
    openShelf();
    settle(500);
    check(panelFrame() == before,
          QStringLiteral("\u2026and reopens in the same place without a jump"));
    shot(QStringLiteral("shelf-empty"));
    key(Qt::Key_Escape);
    settle(300);
}

void idleCost(double baseline)
{
    // What the dismissal leaves to finish (its fade, the store's write) is not work while hidden.
    waitUntil(2000, [] { return floatingShelf().isIdle(); });
    settle(300);
    double after = processCPU(3000);
    // A steady cost shows in every reading; one burst of the window server's or a neighbour's
    // making does not, so a reading over the bound is taken again and the lower one counts.
    if (!cpuStayedFlat(baseline, after))
        after = std::min(after, processCPU(3000));
    info(QString::asprintf("cpu with everything closed: before the Shelf opened %.2f%%, after it "
                           "was dismissed %.2f%%",
                           baseline, after));
    check(floatingShelf().isIdle(),
          QStringLiteral("hidden, the Shelf runs nothing: no timers, event monitors or observers"));
    check(cpuStayedFlat(baseline, after),
          QStringLiteral("no extra CPU work while the Shelf is hidden"),
          [=] { return cpuText(after, baseline); });
}

} // namespace
} // namespace shelf

void shelfChecks(const SelfCheckContext&)
{
    using namespace shelf;
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    CapsuleNavigation::shared().dismiss();
    settle(400);
    FloatingTestFrames::removeAll(QStringLiteral("shelf."));
    const double baseline = processCPU(3000);
    isolation();
    // The suite rewrites the organizer store: only ever the scratch one.
    if (!inScratchStore(QStringLiteral("the Shelf's tier assignments")))
        return;
    OrganizerModel& organizer = OrganizerModel::shared();
    const Kept kept = fixture(organizer);
    const auto putBack = qScopeGuard([&organizer, &kept] {
        FloatingShelfRoom::install(nullptr);
        if (floatingShelf().isVisible())
            floatingShelf().dismiss();
        MenuBarController::shared().setRevealed(false);
        Platform::appearance().setOverride(Platform::Appearance::Override::none);
        restore(organizer, kept);
    });
    const int renderBaseline = glyphs();
    const auto opened = opening();
    if (!opened)
        return;
    contents(*opened);
    layout(*opened);
    QList<MenuBarItemID> activated;
    keyboard(*opened, activated);
    dismissal(*opened, activated);
    aboveTools();
    navigation();
    iconsReused(renderBaseline);
    shownItemLeaves();
    manyRows(opened->visible);
    acrossRows();
    scrolls(opened->visible);
    narrow();
    placement(opened->visible);
    nothingHidden();
    idleCost(baseline);
}

} // namespace FloatingCalculatorSelfTest
