// The onboarding suite ("onboarding"): the first-launch decision on scratch defaults suites and
// a scratch folder, then the real onboarding window driven by clicks and keys: the welcome
// setup scene by scene with fixed permission states and a recorder in place of every prompt,
// the guided tour chapter by chapter with a recorder in place of every try-it, the pictures
// and texts each page shows, small screens and reduced motion, and last that onboarding changed
// no data, clipboard or setting. The onboarding state, every hook and the look are put back on
// the way out.

#include "AppSupport/AppStoreOverride.h"
#include "Calculator/CalculatorModel.h"
#include "CalculatorKit/CalculatorEngine.h"
#include "Clipboard/ClipboardModel.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/HintCapsule.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchFavorites.h"
#include "KavoList/KavoListModel.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/KeyCombo.h"
#include "Navigation/ShortcutAction.h"
#include "Onboarding/DesktopDemo.h"
#include "Onboarding/OnboardingCapturePass.h"
#include "Onboarding/OnboardingContent.h"
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingFrames.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPermissions.h"
#include "Onboarding/OnboardingState.h"
#include "Platform/Appearance.h"
#include "Platform/Pasteboard.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/CheckUtilities.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUuid>
#include <QWindow>

#include <algorithm>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace onboarding {
namespace {

using P = OnboardingPermission;
using S = OnboardingPermissionStatus;
using Status = OnboardingState::WelcomeStatus;
using Look = Platform::Appearance::Override;

const QString suiteName = QStringLiteral("onboardingChecks");

OnboardingController& controller()
{
    return OnboardingController::shared();
}

OnboardingPanel* panel()
{
    return controller().panel();
}

bool panelShown()
{
    return panel() && panel()->isVisible();
}

bool panelGone()
{
    return !panelShown();
}

OnboardingFlow& flow()
{
    return controller().flow();
}

// Where the element recorded under `id` is on screen (y-up), through the onboarding window.
std::optional<Platform::ScreenRect> frame(const QString& id)
{
    if (!panel())
        return std::nullopt;
    return OnboardingCapturePass::frame(id, panel());
}

bool has(const QString& id)
{
    return frame(id).has_value();
}

// A press and release at the element's centre, handed to the onboarding window.
void click(const QString& id)
{
    OnboardingPanel* window = panel();
    const auto recorded = FloatingTestFrames::frame(id);
    if (!window || !recorded || !window->windowHandle()) {
        check(false, QStringLiteral("found ") + id);
        return;
    }
    const QPointF local = recorded->center();
    const QPointF global = window->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &release);
    settle(500);
}

// One key of the window's own three (the arrows and Escape, by the codes the panel knows).
void key(int code)
{
    OnboardingPanel* window = panel();
    if (!window)
        return;
    int qtKey = 0;
    QString text;
    switch (code) {
    case OnboardingPanel::rightArrowKeyCode:
        qtKey = Qt::Key_Right;
        break;
    case OnboardingPanel::leftArrowKeyCode:
        qtKey = Qt::Key_Left;
        break;
    case OnboardingPanel::escapeKeyCode:
        qtKey = Qt::Key_Escape;
        text = QString(QChar(0x1b));
        break;
    default:
        return;
    }
    QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &event);
    settle(400);
}

QString rendersFolder()
{
    return QDir(AppStoreOverride::directory().value_or(QDir::tempPath()))
        .filePath(QStringLiteral("onboarding-renders"));
}

void writePNG(const QImage& image, const QString& name)
{
    if (image.isNull())
        return;
    QDir().mkpath(rendersFolder());
    image.save(QDir(rendersFolder()).filePath(name + QStringLiteral(".png")), "PNG");
}

// The window as drawn, into the renders folder; nothing without the window.
void dump(const QString& name)
{
    if (OnboardingPanel* window = panel())
        writePNG(window->grab().toImage(), name);
}

void dumpAndShoot(const QString& name)
{
    dump(name);
    shot(name);
}

Platform::ScreenRect panelFrame()
{
    return Platform::ScreenSpace::fromQt(QRectF(panel()->frameGeometry()),
                                         Platform::screens().primaryQtGeometry());
}

// Touching edges count as inside.
bool encloses(const Platform::ScreenRect& outer, const Platform::ScreenRect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

QString statusName(S status)
{
    switch (status) {
    case S::granted:
        return QStringLiteral("granted");
    case S::notGranted:
        return QStringLiteral("notGranted");
    case S::notDetermined:
        break;
    }
    return QStringLiteral("notDetermined");
}

QString tryItText(const TourTryIt& what)
{
    switch (what.kind) {
    case TourTryIt::Kind::tool:
        return QStringLiteral("tool ") + FloatingToolIDs::rawValue(what.tool);
    case TourTryIt::Kind::settings:
        return QStringLiteral("settings ") + SettingsTabs::rawValue(what.tab);
    case TourTryIt::Kind::shelf:
        break;
    }
    return QStringLiteral("shelf");
}

std::optional<QString> activeText(ShortcutAction action)
{
    const auto combo = GlobalShortcuts::shared().activeCombo(action);
    return combo ? std::optional<QString>(combo->linuxText()) : std::nullopt;
}

// The label of the shortcut hint the tour shows now, as drawn; none without a shown hint.
std::optional<QString> shownShortcut()
{
    if (!panel())
        return std::nullopt;
    for (const HintCapsule* hint :
         panel()->findChildren<HintCapsule*>(QStringLiteral("onboarding.shortcut")))
        if (hint->isVisible())
            return hint->shortcut();
    return std::nullopt;
}

QString joined(const QList<OnboardingPoint>& points)
{
    QStringList raws;
    for (const auto& point : points)
        raws.append(point.raw);
    return raws.join(u' ');
}

bool containsNone(const QString& text, const QStringList& words)
{
    return std::none_of(words.begin(), words.end(),
                        [&](const QString& word) { return text.contains(word); });
}

// One line of user-visible state; the hash of the settings is seeded per process, so two
// snapshots compare only within one run.
QString snapshot(const SelfCheckContext& context)
{
    const qsizetype clips = context.clipboard ? context.clipboard->items().size() : -1;
    const qsizetype list = context.kavoList ? context.kavoList->items().size() : -1;
    const LaunchFavorites& favorites = FloatingLaunchState::shared().favorites();
    const qsizetype tape = context.calculator ? context.calculator->engine().tape().size() : -1;
    const QString display =
        context.calculator ? context.calculator->engine().display() : QStringLiteral("-");
    const qint64 board = context.clipboard ? context.clipboard->pasteboard().changeCount() : -1;
    const qint64 general = Platform::pasteboard().general().changeCount();

    Platform::UserDefaults& defaults = Platform::userDefaults();
    QJsonObject all;
    for (const QString& k : defaults.keys())
        if (const auto value = defaults.value(k))
            all.insert(k, *value);
    QStringList entries;
    const QJsonObject kept = CheckUtilities::snapshotEntries(all);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        const QString text =
            QString::fromUtf8(QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact));
        entries.append(it.key() + u'=' + text.mid(1, text.size() - 2).left(80));
    }
    entries.sort();
    return QStringLiteral("clips %1 list %2 apps %3 items %4 tape %5 display %6 board %7 "
                          "general %8 prefs %9")
        .arg(clips)
        .arg(list)
        .arg(favorites.apps().size())
        .arg(favorites.items().size())
        .arg(tape)
        .arg(display)
        .arg(board)
        .arg(general)
        .arg(qHash(entries.join(u';')));
}

// The states the walkthrough is given, and what a press of each control must record.
OnboardingPermissions::Statuses givenStatuses()
{
    return {{P::accessibility, S::granted},      {P::fullDiskAccess, S::granted},
            {P::screenRecording, S::notGranted}, {P::calendars, S::notDetermined},
            {P::location, S::notDetermined},     {P::notifications, S::granted},
            {P::inputMonitoring, S::notGranted}};
}

QString permissionId(P permission, const char* suffix)
{
    return QStringLiteral("onboarding.permission.") +
           OnboardingPermissionFacts::rawValue(permission) + QString::fromLatin1(suffix);
}

void showPermission(P permission)
{
    const QList<P> walked = OnboardingPermissionFacts::walked();
    for (qsizetype pass = 0; pass < walked.size(); ++pass) {
        if (has(permissionId(permission, ".button")) || has(permissionId(permission, ".granted")))
            continue;
        for (const P q : walked)
            FloatingTestFrames::removeAll(permissionId(q, "."));
        click(QStringLiteral("onboarding.permission.next"));
        settle(400);
    }
}

QString dayName(bool dark)
{
    return dark ? QStringLiteral("dark") : QStringLiteral("light");
}

void useLook(bool dark)
{
    Platform::appearance().setOverride(dark ? Look::dark : Look::light);
}

// The five scene titles the script has, in order, in this system's words for the user's other
// computers; a run may replace them to prove the check.
QStringList expectedSceneTitles()
{
    if (const auto value = SuiteFixtures::value(suiteName, QStringLiteral("scene titles")))
        return value->toVariant().toStringList();
    return {QStringLiteral("Welcome to Tolvane"),
            QStringLiteral("Two icons. Everything within reach."),
            QStringLiteral("A little setup, then you're ready"),
            QStringLiteral("Your computers, connected"), QStringLiteral("Ready to explore?")};
}

// Puts back, on every way out, what the suite changed: the hooks, the look, the window and the
// onboarding state it found.
struct Restore {
    Status status;
    int chapter;
    bool stateRestored = false;
    ~Restore()
    {
        OnboardingTryIt::install(nullptr);
        OnboardingScreen::install(nullptr);
        OnboardingPermissionProbes::install(nullptr);
        OnboardingPermissionActions::install(nullptr);
        OnboardingMotion::setReduceMotionOverride(std::nullopt);
        Platform::appearance().setOverride(Look::none);
        controller().orderOut();
        if (!stateRestored) {
            OnboardingState::shared().set(status);
            OnboardingState::shared().setLastTourChapter(chapter);
        }
    }
};

// The first-launch decision, on scratch suites and a scratch folder only.
void firstLaunchChecks()
{
    auto& store = Platform::defaultsStore();
    const QString base = QStringLiteral("com.tolvane.selftest.onboarding.") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString second = base + QStringLiteral(".2");
    const QString third = base + QStringLiteral(".3");
    {
        Platform::UserDefaults& d = store.suite(base);
        OnboardingState s(d);
        check(s.welcomeStatus() == Status::notSeen,
              QStringLiteral("a new install: Welcome Setup shows on first launch"));
        s.noteLaunch(false);
        s.noteLaunch(true);
        check(s.welcomeStatus() == Status::notSeen &&
                  OnboardingState(d).welcomeStatus() == Status::notSeen,
              QStringLiteral("… and again on later launches until it's finished or skipped "
                             "(quitting halfway doesn't count)"));
        s.skipWelcome();
        check(OnboardingState(d).welcomeStatus() != Status::notSeen &&
                  OnboardingState(d).welcomeStatus() == Status::skipped,
              QStringLiteral("skipped: never shown again automatically (remembered)"));
    }
    {
        Platform::UserDefaults& d = store.suite(second);
        OnboardingState s(d);
        s.set(Status::completed);
        s.skipWelcome();
        check(OnboardingState(d).welcomeStatus() == Status::completed,
              QStringLiteral("finished: remembered as completed (a later skip doesn't change it)"));
    }
    {
        Platform::UserDefaults& d = store.suite(third);
        OnboardingState s(d);
        s.noteLaunch(true);
        check(s.welcomeStatus() == Status::existingUser,
              QStringLiteral("an existing user upgrading: not interrupted"));
    }
    const QString folder = QDir(QDir::tempPath())
                               .filePath(QStringLiteral("onboarding-empty-") +
                                         QUuid::createUuid().toString(QUuid::WithoutBraces));
    QDir().mkpath(folder);
    check(!OnboardingState::detectPriorInstall({}, folder),
          QStringLiteral("nothing saved yet → a new install"));
    check(!OnboardingState::detectPriorInstall(
              {QStringLiteral("onboarding.welcome.status"), QStringLiteral("NSWindow Frame x")},
              folder),
          QStringLiteral("… onboarding's own and the system's keys don't count"));
    check(OnboardingState::detectPriorInstall({QStringLiteral("history.limit")}, folder),
          QStringLiteral("Tolvane settings → an existing install"));
    {
        QFile file(QDir(folder).filePath(QStringLiteral("Clipboard.store")));
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    check(OnboardingState::detectPriorInstall({}, folder),
          QStringLiteral("Tolvane data → an existing install"));
    QDir(folder).removeRecursively();
    store.removeSuite(base);
    store.removeSuite(second);
    store.removeSuite(third);
}

void welcomeChecks(QStringList& actions)
{
    OnboardingPermissionProbes::install(
        std::make_shared<FixedOnboardingPermissionStatuses>(givenStatuses()));
    OnboardingPermissionActions::install(std::make_shared<ScriptedOnboardingPermissionActions>(
        [&actions](P permission, const QString& action) {
            actions.append(OnboardingPermissionFacts::rawValue(permission) + u':' + action);
        }));
    OnboardingState::shared().set(Status::notSeen);
    controller().showWelcomeIfNeeded();
    settle(900);
    check(panelShown() && flow().mode() == OnboardingFlow::Mode::welcome &&
              flow().step() == WelcomeStep::welcome,
          QStringLiteral("Welcome Setup opens for a new user"));
    if (panel()) {
        const Platform::ScreenRect placed = panelFrame();
        const Platform::ScreenPoint centre{placed.midX(), placed.midY()};
        for (const auto& screen : Platform::screens().screens()) {
            if (!screen.frame.contains(centre))
                continue;
            check(encloses(screen.visibleFrame, placed),
                  QStringLiteral("… centred, within the screen"),
                  [&] { return placed.description(); });
            break;
        }
    }
    check(has(QStringLiteral("onboarding.stage")),
          QStringLiteral("scene 1: a desktop, the Tolvane icon clicked, the real capsules and "
                         "tools"));
    for (const bool dark : {false, true}) {
        useLook(dark);
        settle(500);
        dumpAndShoot(QStringLiteral("onboarding-welcome-") + dayName(dark));
    }
    const QStringList demos{QStringLiteral("desktop"), QStringLiteral("nav-main"),
                            QStringLiteral("clipboard-all"), QStringLiteral("calc-tape"),
                            QStringLiteral("wc-day")};
    for (const QString& name : demos) {
        for (const bool dark : {false, true}) {
            const bool plain = name == QStringLiteral("desktop");
            QImage image(QSize(620, 270) * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                DesktopDemo::paint(painter, QRectF(0, 0, 620, 270),
                                   plain ? std::nullopt : std::optional<QString>(name), plain,
                                   dark);
            }
            // An image the painter left as it was has nothing of the desktop in it.
            QImage blank(image.size(), image.format());
            blank.fill(Qt::transparent);
            const bool drawn = !image.isNull() && image != blank;
            check(drawn,
                  QStringLiteral("scene 1 shows ") + name + QStringLiteral(" on the desktop"));
            writePNG(image, QStringLiteral("onboarding-desktop-") + name + u'-' + dayName(dark));
        }
    }
    Platform::appearance().setOverride(Look::none);
    // The header and footer are made again in the new look; their buttons show a moment later.
    waitForSteadyFrame(2000, [] { return frame(QStringLiteral("onboarding.next")); });

    click(QStringLiteral("onboarding.next"));
    check(flow().step() == WelcomeStep::menuBar && has(QStringLiteral("onboarding.stage")),
          QStringLiteral("scene 2: Two icons — the real menu bar icons, capsules and Shelf"));
    settle(1000);
    dump(QStringLiteral("onboarding-menubar"));
    key(OnboardingPanel::rightArrowKeyCode);
    check(flow().step() == WelcomeStep::permissions,
          QStringLiteral("→ arrow: scene 3, permissions"));
    settle(600);
    const QList<P> walked = OnboardingPermissionFacts::walked();
    QStringList names;
    for (const P p : walked)
        names.append(OnboardingPermissionFacts::name(p));
    check(walked == QList<P>{P::location, P::notifications},
          QStringLiteral("the permissions this desktop asks for: ") +
              names.join(QStringLiteral(", ")));
    check(has(permissionId(P::location, ".button")) &&
              !has(permissionId(P::notifications, ".granted")) &&
              !has(permissionId(P::accessibility, ".granted")),
          QStringLiteral("one permission at a time: Location first, with its real control"));
    click(permissionId(P::location, ".button"));
    showPermission(P::notifications);
    check(has(permissionId(P::notifications, ".granted")) &&
              !has(permissionId(P::notifications, ".button")) &&
              !has(permissionId(P::location, ".button")),
          QStringLiteral("Next Permission: Notifications, already enabled, with no button "
                         "(nothing requested twice)"));
    OnboardingPermissions::shared().act(P::notifications);
    check(actions == QStringList{QStringLiteral("location:ask")},
          QStringLiteral("never asked: the desktop's own prompt; allowed: nothing"),
          [&] { return CheckUtilities::listForm(actions); });
    dumpAndShoot(QStringLiteral("onboarding-permissions"));
    key(OnboardingPanel::leftArrowKeyCode);
    check(flow().step() == WelcomeStep::menuBar, QStringLiteral("← arrow: back"));
    click(QStringLiteral("onboarding.next"));
    click(QStringLiteral("onboarding.next"));
    check(flow().step() == WelcomeStep::sync && has(QStringLiteral("onboarding.stage")),
          QStringLiteral("scene 4: two Macs, the real Clipboard and Kavo List on each"));
    settle(1000);
    dumpAndShoot(QStringLiteral("onboarding-sync"));
    FloatingTestFrames::removeAll(QStringLiteral("onboarding.skip"));
    click(QStringLiteral("onboarding.next"));
    settle(400);
    check(flow().step() == WelcomeStep::getStarted && has(QStringLiteral("onboarding.takeTour")) &&
              has(QStringLiteral("onboarding.start")),
          QStringLiteral("scene 5: Ready to explore? ends with Take the Guided Tour and Start "
                         "Using Tolvane"));
    check(!has(QStringLiteral("onboarding.skip")),
          QStringLiteral("… and nothing to skip any more"));
    settle(1000);
    dump(QStringLiteral("onboarding-getstarted"));

    auto& state = OnboardingState::shared();
    click(QStringLiteral("onboarding.start"));
    check(panelGone() && state.welcomeStatus() == Status::completed,
          QStringLiteral("Start Using Tolvane: closes, remembered as completed"));
    controller().showWelcomeIfNeeded();
    settle(400);
    check(panelGone(), QStringLiteral("… and it doesn't open by itself again"));
    state.set(Status::notSeen);
    controller().showWelcome(WelcomeStep::welcome);
    settle(600);
    click(QStringLiteral("onboarding.skip"));
    check(panelGone() && state.welcomeStatus() == Status::skipped,
          QStringLiteral("Skip Setup: closes, remembered as skipped"));
    state.set(Status::notSeen);
    controller().showWelcome(WelcomeStep::menuBar);
    settle(600);
    key(OnboardingPanel::escapeKeyCode);
    check(panelGone() && state.welcomeStatus() == Status::skipped, QStringLiteral("Esc skips too"));
    controller().showWelcome(WelcomeStep::welcome);
    settle(600);
    check(panelShown() && flow().step() == WelcomeStep::welcome,
          QStringLiteral("Settings > General > Open Welcome Setup… brings it back any time"));
    for (int i = 0; i < 4; ++i)
        click(QStringLiteral("onboarding.next"));
}

void tourChecks()
{
    auto& state = OnboardingState::shared();
    click(QStringLiteral("onboarding.takeTour"));
    check(panelShown() && flow().mode() == OnboardingFlow::Mode::tour &&
              flow().chapter() == TourChapter::clipboard &&
              state.welcomeStatus() == Status::completed,
          QStringLiteral("Take the Guided Tour: the tour opens at its first chapter"));
    bool listed = true;
    for (int n = 0; n <= 12; ++n)
        listed = listed && has(QStringLiteral("onboarding.list.%1").arg(n));
    check(listed, QStringLiteral("thirteen chapters, all listed"));
    for (const bool dark : {false, true}) {
        useLook(dark);
        settle(500);
        dumpAndShoot(QStringLiteral("onboarding-tour-clipboard-") + dayName(dark));
    }
    Platform::appearance().setOverride(Look::none);
    waitForSteadyFrame(2000, [] { return frame(QStringLiteral("onboarding.list.6")); });

    click(QStringLiteral("onboarding.list.6"));
    check(flow().chapter() == TourChapter::calculator && has(QStringLiteral("onboarding.stage")),
          QStringLiteral("choose any chapter: Calculator"));
    click(QStringLiteral("onboarding.next"));
    check(flow().chapter() == TourChapter::currency, QStringLiteral("Next: Currency Converter"));
    click(QStringLiteral("onboarding.back"));
    check(flow().chapter() == TourChapter::calculator, QStringLiteral("Back: Calculator"));

    QList<TourTryIt> tried;
    OnboardingTryIt::install(std::make_shared<ScriptedOnboardingTryIt>(
        [&tried](const TourTryIt& what) { tried.append(what); }));
    const OnboardingFrames::Manifest& manifest = OnboardingFrames::manifest();
    const auto inManifest = [&](const QString& name) { return manifest.contains(name); };
    const auto hasPicture = [](const QString& name, bool dark) {
        return OnboardingFrames::image(name, dark).has_value();
    };
    const QStringList permissionNotes{QStringLiteral("Accessibility"), QStringLiteral("Full Disk"),
                                      QStringLiteral("permission"), QStringLiteral("Needs "),
                                      QStringLiteral("needs ")};
    for (const TourChapter c : TourChapters::allCases()) {
        const QString title = TourChapters::title(c);
        controller().choose(c);
        settle(900);
        const QList<FrameCue> cues = TourChapters::cues(c);
        const QStringList missing = CheckUtilities::framesLackingPictures(
            CheckUtilities::framesNeeded(cues), inManifest, hasPicture);
        const QStringList points = CheckUtilities::pointsLacking(cues, manifest);
        check(!cues.isEmpty() && missing.isEmpty() && points.isEmpty(),
              title +
                  QStringLiteral(": real frames in Light and Dark, and the controls it points at"),
              [&] {
                  return QStringLiteral("missing ") + CheckUtilities::listForm(missing) +
                         QStringLiteral(" points ") + CheckUtilities::listForm(points);
              });
        check(containsNone(TourChapters::text(c) + u' ' + joined(TourChapters::points(c)),
                           permissionNotes),
              title + QStringLiteral(": no permission notes in the tour"));
        tried.clear();
        if (has(QStringLiteral("onboarding.tryIt")))
            click(QStringLiteral("onboarding.tryIt"));
        check(tried == QList<TourTryIt>{TourChapters::tryIt(c)},
              title + QStringLiteral(": ") + TourChapters::tryItTitle(c) +
                  QStringLiteral(" opens the right thing"),
              [&] {
                  QStringList texts;
                  for (const auto& what : tried)
                      texts.append(tryItText(what));
                  return CheckUtilities::listForm(texts);
              });
        if (const auto raw = TourChapters::shortcut(c)) {
            const auto action = ShortcutActions::fromRawValue(*raw);
            const auto expected = action ? activeText(*action) : std::nullopt;
            check(shownShortcut() == expected,
                  title + QStringLiteral(": its shortcut label is the one in Settings"));
        }
        const QString name = QStringLiteral("onboarding-tour-%1").arg(int(c));
        dump(name);
        static const QList<TourChapter> shotChapters{
            TourChapter::clipboard, TourChapter::kavoList,        TourChapter::shelf,
            TourChapter::kavoDock,  TourChapter::weatherCalendar, TourChapter::personalize};
        if (shotChapters.contains(c))
            shot(name);
    }
    OnboardingTryIt::install(nullptr);

    for (const WelcomeStep s : WelcomeSteps::allCases()) {
        const QStringList lacking = CheckUtilities::framesLackingPictures(
            CheckUtilities::framesNeeded(WelcomeSteps::cues(s)), inManifest, hasPicture);
        check(lacking.isEmpty(),
              QStringLiteral("Welcome Setup, ") + WelcomeSteps::title(s) +
                  QStringLiteral(": real frames in Light and Dark"),
              [&] { return CheckUtilities::listForm(lacking); });
    }
    QStringList cueShortcuts;
    for (const FrameCue& cue : TourChapters::cues(TourChapter::clipboard))
        if (cue.keys && cue.keys->shortcut)
            cueShortcuts.append(*cue.keys->shortcut);
    QStringList quickPaste;
    if (const auto text = activeText(ShortcutAction::quickPaste1))
        quickPaste.append(*text);
    check(cueShortcuts == quickPaste,
          QStringLiteral("Quick Paste is shown with its shortcut from Settings"),
          [&] { return CheckUtilities::listForm(cueShortcuts); });
    const QString sync = joined(WelcomeSteps::points(WelcomeStep::sync));
    check(sync.contains(QStringLiteral("formatted text, images and GIFs")) &&
              sync.contains(QStringLiteral("on one computer appear in Tolvane on your others")),
          QStringLiteral("sync: Clipboard's text, formatted text, images and GIFs, Mac to Mac "
                         "(as ClipboardSync does)"));
    check(sync.contains(QStringLiteral("Kavo Share")) &&
              sync.contains(QStringLiteral("Sync across my computers, in Settings > General")),
          QStringLiteral("sync: Kavo Share, and where sync is turned on"));
    QStringList all;
    const auto captions = [&all](const QList<FrameCue>& cues) {
        for (const FrameCue& cue : cues)
            if (cue.caption)
                all.append(*cue.caption);
    };
    for (const WelcomeStep s : WelcomeSteps::allCases()) {
        all << WelcomeSteps::title(s) << WelcomeSteps::text(s);
        for (const auto& point : WelcomeSteps::points(s))
            all.append(point.raw);
        captions(WelcomeSteps::cues(s));
    }
    for (const TourChapter c : TourChapters::allCases()) {
        all << TourChapters::text(c);
        for (const auto& point : TourChapters::points(c))
            all.append(point.raw);
        captions(TourChapters::cues(c));
    }
    const QString text = all.join(u' ');
    check(containsNone(text, {QStringLiteral("don't"), QStringLiteral("isn't"),
                              QStringLiteral("Nothing "), QStringLiteral("only for"),
                              QStringLiteral("if you like"), QStringLiteral("less often"),
                              QStringLiteral("all the time"), QStringLiteral("never use")}),
          QStringLiteral("guides, never lists limits"));
    check(
        containsNone(text, {QStringLiteral("iPhone"), QStringLiteral("iPad"), QStringLiteral("iOS"),
                            QStringLiteral("KavoCloud"), QStringLiteral("Kavo Cloud"),
                            QStringLiteral("subscription"), QStringLiteral("Subscription")}),
        QStringLiteral("the Mac release only: no iPhone, iPad, iOS, KavoCloud or subscriptions"));
    QStringList titles;
    for (const WelcomeStep s : WelcomeSteps::allCases())
        titles.append(WelcomeSteps::title(s));
    check(titles == expectedSceneTitles(),
          QStringLiteral("the five scenes of the script, in order"));
    const QList<FrameCue> first = WelcomeSteps::cues(WelcomeStep::welcome);
    const QList<FrameCue> last = WelcomeSteps::cues(WelcomeStep::getStarted);
    check(!first.isEmpty() && !last.isEmpty() &&
              first.first().caption ==
                  QStringLiteral("Your desktop's files, folders and widgets, buried under "
                                 "windows.") &&
              first.last().caption == QStringLiteral("Your desktop, on top of every window.") &&
              last.last().caption == QStringLiteral("Make yourself at home."),
          QStringLiteral("the script's captions, final captions last"));

    controller().choose(TourChapter::timer);
    settle(300);
    click(QStringLiteral("onboarding.exit"));
    check(panelGone() && state.lastTourChapter() == int(TourChapter::timer),
          QStringLiteral("Exit Tour any time; it remembers where you were"));
    controller().showTour(std::nullopt);
    settle(600);
    check(flow().chapter() == TourChapter::timer,
          QStringLiteral("… and Take the Guided Tour… resumes there"));
    controller().choose(TourChapter::personalize);
    settle(300);
    click(QStringLiteral("onboarding.next"));
    check(panelGone() && state.lastTourChapter() == 0,
          QStringLiteral("Finish on the last chapter: closes (next time starts at the beginning)"));

    controller().showTour(TourChapter::clipboard);
    settle(400);
    const qint64 b1 = OnboardingMotion::advances();
    settle(5000);
    const qint64 steps = OnboardingMotion::advances() - b1;
    check(steps > 1, QStringLiteral("demonstrations animate (%1 steps in 5 s)").arg(steps));
    OnboardingMotion::setReduceMotionOverride(true);
    controller().choose(TourChapter::timer);
    settle(500);
    const qint64 b2 = OnboardingMotion::advances();
    settle(3000);
    check(OnboardingMotion::advances() == b2,
          QStringLiteral("Reduce Motion: demonstrations hold still"),
          [&] { return QString::number(OnboardingMotion::advances() - b2); });
    dumpAndShoot(QStringLiteral("onboarding-reduce-motion"));
    OnboardingMotion::setReduceMotionOverride(std::nullopt);
}

void smallScreenChecks()
{
    controller().orderOut();
    const auto screens = Platform::screens().screens();
    const Platform::ScreenRect visible =
        screens.isEmpty() ? Platform::ScreenRect{0, 0, 1280, 800} : screens.first().visibleFrame;
    check(OnboardingController::fitted({0, 0, 1440, 900}) == QSize(880, 660),
          QStringLiteral("full size on an ordinary screen"));
    const Platform::ScreenRect small{visible.x + 20, visible.y + 20, 620, 470};
    OnboardingScreen::install(std::make_shared<FixedOnboardingScreen>(small));
    controller().showTour(TourChapter::worldClock);
    settle(800);
    if (panel()) {
        const Platform::ScreenRect placed = panelFrame();
        check(encloses(small, placed), QStringLiteral("a small screen: the window fits"),
              [&] { return placed.description(); });
    }
    check(!has(QStringLiteral("onboarding.list.0")) && has(QStringLiteral("onboarding.next")),
          QStringLiteral("… the chapter list becomes a picker; the buttons stay reachable"));
    dumpAndShoot(QStringLiteral("onboarding-small-tour"));
    controller().showWelcome(WelcomeStep::permissions);
    settle(600);
    check(has(QStringLiteral("onboarding.next")) && has(QStringLiteral("onboarding.skip")),
          QStringLiteral("… and Welcome Setup's buttons too (the content scrolls)"));
    dumpAndShoot(QStringLiteral("onboarding-small-welcome"));
}

bool isActive(ShortcutAction action)
{
    const auto status = GlobalShortcuts::shared().status(action);
    return status && status->kind == GlobalShortcuts::Status::Kind::active;
}

} // namespace
} // namespace onboarding

void onboardingChecks(const SelfCheckContext& context)
{
    using namespace onboarding;
    auto& state = OnboardingState::shared();
    Restore restore{state.welcomeStatus(), state.lastTourChapter()};
    CapsuleNavigation& navigation = CapsuleNavigation::shared();
    for (const FloatingToolID tool : FloatingToolIDs::hostedCases())
        FloatingTools::host(tool).close();
    FloatingTestFrames::removeAll(QStringLiteral("onboarding."));
    const QString before = snapshot(context);

    firstLaunchChecks();
    QStringList actions;
    welcomeChecks(actions);
    tourChecks();
    smallScreenChecks();

    controller().orderOut();
    OnboardingScreen::install(nullptr);
    OnboardingPermissionProbes::install(nullptr);
    OnboardingPermissionActions::install(nullptr);
    OnboardingPermissions::shared().refresh();
    settle(500);
    QStringList statuses;
    for (const P p : OnboardingPermissionFacts::applicable())
        statuses.append(OnboardingPermissionFacts::rawValue(p) + u'=' +
                        statusName(OnboardingPermissions::shared().status(p)));
    info(QStringLiteral("permissions on this Mac: ") + statuses.join(u' '));
    const S accessibility = OnboardingPermissions::shared().status(P::accessibility);
    check(accessibility ==
              (Platform::permissions().isAccessibilityTrusted() ? S::granted : S::notGranted),
          QStringLiteral("Accessibility recognised as it really is"));
    const QString after = snapshot(context);
    check(after == before, QStringLiteral("no data, clipboard or settings changed by onboarding"),
          [&] { return before + u'\n' + after; });
    navigation.show(true);
    settle(500);
    check(navigation.panel() && navigation.panel()->isVisible(),
          QStringLiteral("the navigation works as usual afterwards"));
    navigation.dismiss();
    check(isActive(ShortcutAction::calculator) && isActive(ShortcutAction::quickPaste1),
          QStringLiteral("shortcuts and Quick Paste still registered"));
    state.set(restore.status);
    state.setLastTourChapter(restore.chapter);
    restore.stateRestored = true;
}

} // namespace FloatingCalculatorSelfTest
