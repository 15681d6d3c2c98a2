// The KavoLaunch suite: Fave Apps through the favourites model the panel uses (adding,
// refusing, reordering, dropping, persisting, running marks), then the real panel on its three
// capsules, a click on an app card, the Add card, removal and a folder favourite browsed by
// kind. The apps are desktop entries the suite writes into the scratch home; the one that
// stands for the file manager starts this very program, so it is always running. Every change
// to the favourites, the hooks and the edge choice is put back on each way out.

#include "AppSupport/AppStoreOverride.h"
#include "FileKit/AtomicFile.h"
#include "Files/DesktopFixtures.h"
#include "Files/FileActions.h"
#include "Files/FileCategory.h"
#include "Files/FileClassifier.h"
#include "Files/FileEntry.h"
#include "Files/FolderIndex.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/FloatingCarousel.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchFavorites.h"
#include "KavoLaunch/RecentDocuments.h"
#include "Platform/Applications.h"
#include "Platform/Clock.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/RecentFiles.h"
#include "Platform/Screens.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include <memory>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace kavoLaunch {
namespace {

const QString suiteName = QStringLiteral("kavoLaunchChecks");
const QString closeAfterUseKey =
    FloatingToolIDs::rawValue(FloatingToolID::kavoLaunch) + QStringLiteral(".closeAfterUse");

struct FixtureApps {
    QString calculator, textEdit, notes, preview, finder;
    QString notAnApp;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    FileKit::replace(path, bytes);
}

// The five apps as desktop entries of the scratch home. Their programs are never started:
// the suite's launch hook takes every launch. The file manager's stand-in names this
// program's window class, so the running marks find it among the open windows.
FixtureApps writeApps()
{
    const QString folder = Platform::paths().dataHome() + QStringLiteral("/applications");
    QDir().mkpath(folder);
    const QString self = QCoreApplication::applicationFilePath();
    const auto entry = [&](const QString& name, const QString& exec, const QString& windowClass) {
        const QString path = folder + u'/' + name + QStringLiteral(".desktop");
        QByteArray text = "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                          "\nExec=" + exec.toUtf8() + '\n';
        if (!windowClass.isEmpty())
            text += "StartupWMClass=" + windowClass.toUtf8() + '\n';
        writeAtomically(path, text);
        return path;
    };
    FixtureApps apps;
    apps.calculator = entry(QStringLiteral("Calculator"), QStringLiteral("true"), {});
    apps.textEdit = entry(QStringLiteral("TextEdit"), QStringLiteral("true"), {});
    apps.notes = entry(QStringLiteral("Notes"), QStringLiteral("true"), {});
    apps.preview = entry(QStringLiteral("Preview"), QStringLiteral("true"), {});
    apps.finder = entry(QStringLiteral("Finder"), self, QFileInfo(self).fileName());
    // A plain data file of our own: a system file such as the hosts table may carry an execute
    // bit, and an executable file is a program here.
    apps.notAnApp = Platform::paths().dataHome() + QStringLiteral("/hosts");
    writeAtomically(apps.notAnApp, "127.0.0.1 localhost\n");
    QFile::setPermissions(apps.notAnApp, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (const auto path = SuiteFixtures::value(suiteName, QStringLiteral("not an app")))
        apps.notAnApp = path->toString();
    return apps;
}

QString cleanPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool samePath(const QString& a, const QString& b)
{
    return cleanPath(a) == cleanPath(b);
}

// What the user sees an app called: its entry's name, else the file's, without ".app".
QString displayName(const QString& path)
{
    if (const auto entry = Platform::applications().entryAt(path))
        return entry->name;
    return QFileInfo(path).fileName().remove(QStringLiteral(".app"));
}

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(u'"' + name + u'"');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

QStringList appFileNames(const LaunchFavorites& favorites)
{
    QStringList names;
    for (const FaveApp& app : favorites.apps())
        names.append(QFileInfo(app.path).fileName());
    return names;
}

bool listsApp(const LaunchFavorites& favorites, const QString& path)
{
    for (const FaveApp& app : favorites.apps())
        if (samePath(app.path, path))
            return true;
    return false;
}

void makeFileFixtures(const QString& store)
{
    const QString downloads = store + QStringLiteral("/SelftestDownloads");
    const QString projects = store + QStringLiteral("/SelftestProjects");
    QDir(downloads).removeRecursively();
    QDir(projects).removeRecursively();
    QDir().mkpath(downloads);
    QDir().mkpath(projects + QStringLiteral("/Designs/Old"));
    DesktopFixtures::pdf(downloads + QStringLiteral("/Ticket.pdf"), QStringLiteral("Ticket"));
    DesktopFixtures::pdf(downloads + QStringLiteral("/Manual.pdf"), QStringLiteral("Manual"));
    DesktopFixtures::image(downloads + QStringLiteral("/Photo.jpg"), QColor(0x30, 0xb0, 0xc7),
                           QStringLiteral("Photo"), QSize(640, 420), true);
    DesktopFixtures::screenshot(
        downloads + QStringLiteral("/Screenshot 2026-11-14 at 12.00.00.png"), true);
    const QString trailer = downloads + QStringLiteral("/Trailer.mov");
    DesktopFixtures::movie(trailer, QColor(0xff, 0x3b, 0x30));
    // A program without the movie encoder writes no movie: the header of an empty QuickTime
    // movie stands in, which is all a folder listing reads of it.
    if (!QFileInfo::exists(trailer))
        writeFile(trailer, QByteArray("\0\0\0\x14"
                                      "ftypqt  \0\0\0\0qt  ",
                                      20));
    writeAtomically(downloads + QStringLiteral("/Notes.txt"), "notes");
    writeFile(downloads + QStringLiteral("/Installer.dmg"), QByteArray(1024, '\0'));
    // An installer package and an app as this system has them: a Debian package and an
    // AppImage (a folder named like an app bundle is a folder here).
    writeFile(downloads + QStringLiteral("/Setup.deb"), QByteArray(1024, '\0'));
    writeFile(downloads + QStringLiteral("/Tool.AppImage"), QByteArray(1024, '\0'));
    writeFile(downloads + QStringLiteral("/Bundle.zip"),
              QByteArray("\x50\x4b\x05\x06", 4) + QByteArray(18, '\0'));
    writeAtomically(projects + QStringLiteral("/Plan.txt"), "plan");
    DesktopFixtures::pdf(projects + QStringLiteral("/Designs/Spec.pdf"), QStringLiteral("Spec"));
    DesktopFixtures::pdf(store + QStringLiteral("/Gone.pdf"), QStringLiteral("Gone"));
}

void setEdge(std::optional<FloatingCollectionEdge> edge)
{
    FloatingToolSettings::shared().setEdgeChoice(
        edge ? FloatingToolSettings::EdgeChoice::custom(*edge)
             : FloatingToolSettings::EdgeChoice::tolvaneDefault(),
        FloatingToolID::kavoLaunch);
}

// What the suite changes and puts back whichever way it ends.
class Run {
public:
    Run(FloatingToolHost& host, FloatingLaunchState& state)
        : host(host), state(state), favorites(state.favorites()), savedApps(favorites.apps()),
          savedItems(favorites.items()), savedRange(state.recents().range()),
          savedCloseAfterUse(Platform::userDefaults().value(closeAfterUseKey))
    {
        // The suite clicks on through the panel after an app card: it must stay open.
        Platform::userDefaults().setValue(closeAfterUseKey, false);
        FaveAppLauncher::install(std::make_shared<ScriptedFaveAppLauncher>(
            [this](const QString& path) { launched.append(path); }));
        FileOpener::install(std::make_shared<ScriptedFileOpener>(
            [this](const QUrl& url) { opened.append(url); },
            [this](const QList<QUrl>& urls) { revealed.append(urls); }));
    }
    ~Run()
    {
        state.recents().setTestEntries(std::nullopt);
        state.recents().setRange(savedRange);
        FaveAppLauncher::install(nullptr);
        FileOpener::install(nullptr);
        favorites.replaceForTesting(savedApps, savedItems);
        state.setSection(std::nullopt);
        state.closeFolders();
        host.close();
        settle(400);
        setEdge(std::nullopt);
        if (savedCloseAfterUse)
            Platform::userDefaults().setValue(closeAfterUseKey, *savedCloseAfterUse);
        else
            Platform::userDefaults().remove(closeAfterUseKey);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The centre of a recorded view, moved by `dy` on the screen's y axis (down when
    // negative), clicked straight into the panel; nothing without the view or the panel.
    void click(const QString& id, double dy) const
    {
        FloatingPanel* panel = host.panel();
        const auto frame = listFrame(host, id);
        if (!panel || !frame)
            return;
        clickAt(*panel, {frame->midX(), frame->midY() + dy});
    }

    FloatingToolHost& host;
    FloatingLaunchState& state;
    LaunchFavorites& favorites;
    const QList<FaveApp> savedApps;
    const QList<FavoriteItem> savedItems;
    const RecentRange savedRange;
    const std::optional<QJsonValue> savedCloseAfterUse;
    QStringList launched;
    QList<QList<QUrl>> revealed;
    QList<QUrl> opened;
};

void faveAppModel(LaunchFavorites& favorites, const FixtureApps& apps)
{
    const int added = favorites.addApps(
        {apps.calculator, apps.textEdit, apps.notes, apps.preview, apps.calculator, apps.notAnApp});
    const QStringList expected{QStringLiteral("Calculator.desktop"),
                               QStringLiteral("TextEdit.desktop"), QStringLiteral("Notes.desktop"),
                               QStringLiteral("Preview.desktop")};
    check(added == 4 && appFileNames(favorites) == expected,
          QStringLiteral("Fave Apps: apps added in order; duplicates and non-apps ignored"), [&] {
              QStringList names;
              for (const FaveApp& app : favorites.apps())
                  names.append(displayName(app.path));
              return quotedList(names);
          });

    // The steps below act only on apps that are there, so an earlier failure cannot make one
    // act on a neighbour.
    if (favorites.apps().size() >= 4)
        favorites.moveApp(favorites.apps().at(3).path, 0);
    check(!favorites.apps().isEmpty() && samePath(favorites.apps().first().path, apps.preview),
          QStringLiteral("Fave Apps: reorder keeps the new order"));

    favorites.addApps({apps.finder}, 1);
    check(favorites.apps().size() > 1 && samePath(favorites.apps().at(1).path, apps.finder),
          QStringLiteral("Fave Apps: an app dropped on a card goes there"));

    favorites.addApps({apps.notes}, 0);
    check(
        favorites.apps().size() == 5 && samePath(favorites.apps().first().path, apps.notes),
        QStringLiteral("Fave Apps: dropping a favourite on another card moves it (no duplicate)"));

    QStringList reloaded;
    QStringList shared;
    {
        const LaunchFavorites second;
        for (const FaveApp& app : second.apps())
            reloaded.append(app.path);
    }
    for (const FaveApp& app : favorites.apps())
        shared.append(app.path);
    check(reloaded == shared, QStringLiteral("Fave Apps: order persists"));

    std::optional<FaveApp> finder;
    for (const FaveApp& app : favorites.apps()) {
        if (samePath(app.path, apps.finder)) {
            finder = app;
            break;
        }
    }
    // The window list follows the window manager, which may take a moment to list a window.
    const bool marked = finder && finder->bundleID && waitUntil(3000, [&] {
                            favorites.refreshRunning();
                            return favorites.running().contains(*finder->bundleID);
                        });
    check(marked, QStringLiteral("Fave Apps: running apps are marked (Finder)"));
}

QString kindsSummary(const FloatingLaunchState& state, const FloatingLaunchState::Browse& browse)
{
    QStringList parts;
    for (const FileCategory kind : state.kinds(browse))
        parts.append(FileCategories::title(kind) + u'=' +
                     QString::number(browse.index->count(kind)));
    return parts.join(u' ');
}

std::optional<qsizetype> entryNamed(const FolderIndex& index, const QString& name)
{
    const auto& entries = index.entries();
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].name == name)
            return i;
    return std::nullopt;
}

std::optional<FavoriteItem> favouriteAt(const LaunchFavorites& favorites, const QString& path)
{
    for (const FavoriteItem& item : favorites.items())
        if (samePath(item.path, path))
            return item;
    return std::nullopt;
}

bool indexReady(const FloatingLaunchState::Browse& browse)
{
    return browse.index && browse.index->status() == FolderIndex::Status::ready;
}

// Browsing inside My Files & Folders: the Downloads fixture by kind, going back, a plain
// folder and its subfolder, a file handed to its app, a favourite whose file is gone, a folder
// that may not be read and a favourite followed to where its file was moved.
void myFilesAndFolders(Run& run, const QString& store, const FloatingLaunchState::Browse& byKind)
{
    FloatingLaunchState& state = run.state;
    LaunchFavorites& favorites = run.favorites;
    const QString downloads = store + QStringLiteral("/SelftestDownloads");
    const QString projects = store + QStringLiteral("/SelftestProjects");
    const QString gone = store + QStringLiteral("/Gone.pdf");

    waitUntil(5000, [&] { return indexReady(byKind); });
    info(QStringLiteral("Downloads kinds ") + kindsSummary(state, byKind));
    const QList<FileCategory> kinds = state.kinds(byKind);
    const QList<FileCategory> allSeven{FileCategory::pdfs,      FileCategory::images,
                                       FileCategory::movies,    FileCategory::screenshots,
                                       FileCategory::documents, FileCategory::appsInstallers,
                                       FileCategory::archives};
    check(kinds == allSeven, QStringLiteral("Downloads: all seven kinds found"),
          [&] { return kindsSummary(state, byKind); });
    check(byKind.index->count(FileCategory::appsInstallers) == 3 &&
              byKind.index->count(FileCategory::archives) == 1,
          QStringLiteral("Downloads: disk image, installer package and app under Apps & "
                         "Installers; zip under Archives"),
          [&] { return kindsSummary(state, byKind); });
    for (const FileCategory kind : kinds) {
        state.setKind(kind);
        settle(700);
        if (kind == FileCategory::pdfs || kind == FileCategory::appsInstallers)
            shot(QStringLiteral("launch-downloads-") + FileCategories::rawValue(kind));
    }
    QFile::remove(downloads + QStringLiteral("/Bundle.zip"));
    check(waitUntil(5000, [&] { return !state.kinds(byKind).contains(FileCategory::archives); }),
          QStringLiteral("Downloads: a kind with nothing left disappears"));

    state.back();
    settle(800);
    check(!state.browsing() && state.section() == LaunchSection::files,
          QStringLiteral("Back returns to My Files & Folders"));

    state.browse(projects, false);
    const auto plain = state.browsing();
    waitUntil(5000, [&] { return plain && indexReady(*plain); });
    const auto designs =
        plain ? entryNamed(*plain->index, QStringLiteral("Designs")) : std::nullopt;
    const bool planListed =
        plain && entryNamed(*plain->index, QStringLiteral("Plan.txt")).has_value();
    check(designs && plain->index->entries().at(*designs).category == FileCategory::folders &&
              planListed,
          QStringLiteral("a plain folder lists files and subfolders together"));
    settle(800);
    if (designs) {
        run.click(QStringLiteral("launch.card.%1").arg(*designs), -20);
        settle(1000);
        check(state.stack().size() == 2 &&
                  QFileInfo(state.stack().last().url).fileName() == QStringLiteral("Designs"),
              QStringLiteral("a subfolder opens inside Kavo Launch"));
        shot(QStringLiteral("launch-subfolder-top"));
        state.back();
        settle(500);
    }
    const auto current = state.browsing();
    if (const auto planAt =
            current ? entryNamed(*current->index, QStringLiteral("Plan.txt")) : std::nullopt) {
        run.click(QStringLiteral("launch.card.%1").arg(*planAt), -20);
        settle(400);
        check(!run.opened.isEmpty() && QFileInfo(run.opened.last().toLocalFile()).fileName() ==
                                           QStringLiteral("Plan.txt"),
              QStringLiteral("a file opens in its default app"));
    }
    state.back();
    settle(500);

    // Both favourites were added at the start; one that is not there fails its check.
    const auto goneItem = favouriteAt(favorites, gone);
    check(goneItem && !favorites.resolve(*goneItem),
          QStringLiteral("a missing favourite is shown as missing"));
    favorites.removeItem(gone);
    check(!favouriteAt(favorites, gone), QStringLiteral("a missing favourite can be removed"));

    const QString locked = store + QStringLiteral("/SelftestLockedFolder");
    QDir().mkpath(locked);
    QFile::setPermissions(locked, {});
    state.browse(locked, true);
    check(waitUntil(5000,
                    [&] {
                        return !state.stack().isEmpty() &&
                               state.stack().last().index->status() == FolderIndex::Status::denied;
                    }),
          QStringLiteral("an unreadable folder shows the permission card"));
    shot(QStringLiteral("launch-denied"));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    state.back();
    const QString plan = projects + QStringLiteral("/Plan.txt");
    const QString moved = store + QStringLiteral("/SelftestMovedPlan.txt");
    QFile::remove(moved);
    QFile::rename(plan, moved);
    std::optional<FavoriteItem> planItem;
    for (const FavoriteItem& item : favorites.items()) {
        if (QFileInfo(item.path).fileName() == QStringLiteral("Plan.txt")) {
            planItem = item;
            break;
        }
    }
    const auto resolved = planItem ? favorites.resolve(*planItem) : std::nullopt;
    check(resolved && QFileInfo(*resolved).fileName() == QStringLiteral("SelftestMovedPlan.txt"),
          QStringLiteral("a moved favourite is followed (bookmark)"),
          [&] { return resolved ? *resolved : QStringLiteral("nil"); });
    QFile::rename(moved, plan);
}

// The first card the strip shows: the lowest of the first thirty whose left edge lies at the
// strip's start (2 pt of slack) and not in its last 20 pt; none without the strip.
std::optional<int> leadingCard(const FloatingToolHost& host)
{
    const auto strip = listFrame(host, QStringLiteral("launch.strip"));
    if (!strip)
        return std::nullopt;
    for (int i = 0; i < 30; ++i) {
        const auto card = listFrame(host, QStringLiteral("launch.card.%1").arg(i));
        if (card && card->minX() >= strip->minX() - 2 && card->minX() < strip->maxX() - 20)
            return i;
    }
    return std::nullopt;
}

bool risesEveryTime(const QList<int>& values)
{
    for (qsizetype i = 1; i < values.size(); ++i)
        if (values[i] <= values[i - 1])
            return false;
    return true;
}

QString numberList(const QList<int>& values)
{
    QStringList parts;
    for (const int value : values)
        parts.append(QString::number(value));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

void makeRecentFolder(const QString& folder)
{
    if (QDir(folder)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            .size() == 30)
        return;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (int i = 0; i < 30; ++i)
        DesktopFixtures::pdf(folder + QStringLiteral("/Doc %1.pdf").arg(i, 2, 10, QChar(u'0')),
                             QStringLiteral("Doc %1").arg(i));
}

// The 37 entries Recent Documents shows instead of the desktop's record: thirty PDFs opened
// 40 minutes apart but modified in the opposite order, and one of each other kind at dates
// that fall into the ranges one by one.
QList<FileEntry> recentEntries(const QString& store)
{
    const QDateTime now = Platform::clock().now();
    const auto entry = [](const QString& folder, const QString& name, const QString& type,
                          FileCategory category, const QDateTime& opened,
                          const QDateTime& modified) {
        FileEntry e;
        e.url = QUrl::fromLocalFile(folder + u'/' + name);
        e.name = QFileInfo(e.url.toLocalFile()).fileName();
        e.typeIdentifier = type;
        e.size = 1000;
        e.date = opened;
        e.modified = modified;
        e.category = category;
        return e;
    };
    QList<FileEntry> entries;
    const QString recent = store + QStringLiteral("/SelftestRecent");
    for (int i = 0; i < 30; ++i)
        entries.append(entry(recent, QStringLiteral("Doc %1.pdf").arg(i, 2, 10, QChar(u'0')),
                             QStringLiteral("application/pdf"), FileCategory::pdfs,
                             now.addSecs(-i * 40 * 60), now.addSecs(-(30 - i) * 60)));
    const QString downloads = store + QStringLiteral("/SelftestDownloads");
    constexpr qint64 day = 86400;
    struct Other {
        const char* name;
        const char* type;
        FileCategory category;
        qint64 secondsAgo;
    };
    const Other others[] = {
        {"Screenshot 2026-11-14 at 12.00.00.png", "image/png", FileCategory::screenshots, 3 * 3600},
        {"Photo.jpg", "image/jpeg", FileCategory::images, 2 * day},
        {"Tool.AppImage", "application/vnd.appimage", FileCategory::appsInstallers, 5 * day},
        {"Trailer.mov", "video/quicktime", FileCategory::movies, 10 * day},
        {"Notes.txt", "text/plain", FileCategory::documents, 45 * day},
        {"Installer.dmg", "application/x-apple-diskimage", FileCategory::appsInstallers, 60 * day},
        {"Bundle.zip", "application/zip", FileCategory::archives, 200 * day},
    };
    for (const Other& other : others)
        entries.append(entry(downloads, QString::fromUtf8(other.name),
                             QString::fromLatin1(other.type), other.category,
                             now.addSecs(-other.secondsAgo), now));
    return entries;
}

QStringList kindTitles(const QList<FileCategory>& kinds)
{
    QStringList titles;
    for (const FileCategory kind : kinds)
        titles.append(FileCategories::title(kind));
    return titles;
}

bool newestFirstSince(const QList<FileEntry>& entries, std::optional<qint64> seconds)
{
    const QDateTime start =
        seconds ? Platform::clock().now().addSecs(-*seconds) : QDateTime::fromSecsSinceEpoch(0);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i + 1 < entries.size() && entries[i].date < entries[i + 1].date)
            return false;
        if (seconds && entries[i].date < start)
            return false;
    }
    return true;
}

// The real record of recently used files, read once per range as the live listing reads it:
// only what holds whatever the machine holds is checked.
void recentRecord(const RecentDocuments& recents)
{
    auto& record = Platform::recentFiles();
    const bool wasIdle = record.status() == Platform::RecentFiles::Status::idle;
    if (wasIdle)
        record.start();
    const auto read = [&] {
        const auto status = record.status();
        return status != Platform::RecentFiles::Status::idle &&
               status != Platform::RecentFiles::Status::loading;
    };
    const bool answered = waitUntil(20000, read);
    const bool started = answered && record.status() == Platform::RecentFiles::Status::ready;
    QList<int> counts;
    for (const RecentRange range : RecentRanges::all()) {
        const auto seconds = RecentRanges::seconds(range);
        const std::optional<QDateTime> since =
            seconds ? std::optional(Platform::clock().now().addSecs(-*seconds)) : std::nullopt;
        const QList<Platform::RecentFile> files =
            started ? record.files() : QList<Platform::RecentFile>{};
        int results = 0;
        for (const auto& file : files)
            results += !since || file.lastUsed >= *since;
        const QList<FileEntry> entries =
            RecentDocuments::entries(files, FileSource::userHome(), since);
        counts.append(int(entries.size()));
        const QString title = RecentRanges::title(range);
        check(started && newestFirstSince(entries, seconds),
              QStringLiteral("Spotlight %1: %2 documents, newest first, all inside the range")
                  .arg(title)
                  .arg(entries.size()));
        QStringList kinds;
        for (const FileCategory kind : FileSource::downloadsCategories()) {
            int n = 0;
            for (const FileEntry& e : entries)
                n += e.category == kind;
            kinds.append(FileCategories::title(kind) + u'=' + QString::number(n));
        }
        info(QStringLiteral("Spotlight %1: %2 results, %3 shown, kinds %4")
                 .arg(title)
                 .arg(results)
                 .arg(entries.size())
                 .arg(kinds.join(u' ')));
    }
    bool growing = true;
    for (qsizetype i = 1; i < counts.size(); ++i)
        growing &= counts[i] >= counts[i - 1] || (counts[i] >= RecentDocuments::maximumEntries &&
                                                  counts[i - 1] >= RecentDocuments::maximumEntries);
    check(growing, QStringLiteral("Spotlight: longer ranges never show fewer documents"),
          [&] { return numberList(counts); });
    // Started only for these checks: back to rest, unless Recent Documents now reads it too.
    if (wasIdle && !recents.isLive())
        record.stop();
}

// Recent Documents over fixed entries: the five ranges, the order, the screenshot rule, the
// kind filter row, the chevrons and an empty range. Leaves the empty-range entries in place.
QList<FileEntry> recentDocuments(Run& run, const QString& store)
{
    FloatingLaunchState& state = run.state;
    RecentDocuments& recents = state.recents();
    const RecentRange savedRange = recents.range();
    makeRecentFolder(store + QStringLiteral("/SelftestRecent"));
    QList<FileEntry> all = recentEntries(store);
    QList<FileEntry> shuffled = all;
    std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::system());
    recents.setTestEntries(shuffled);

    using K = FileCategory;
    struct Expected {
        RecentRange range;
        int count;
        QList<FileCategory> kinds;
    };
    const Expected expected[] = {
        {RecentRange::day, 31, {K::pdfs, K::screenshots}},
        {RecentRange::week, 33, {K::pdfs, K::images, K::screenshots, K::appsInstallers}},
        {RecentRange::month,
         34,
         {K::pdfs, K::images, K::movies, K::screenshots, K::appsInstallers}},
        {RecentRange::quarter,
         36,
         {K::pdfs, K::images, K::movies, K::screenshots, K::documents, K::appsInstallers}},
        {RecentRange::all,
         37,
         {K::pdfs, K::images, K::movies, K::screenshots, K::documents, K::appsInstallers,
          K::archives}},
    };
    for (const Expected& e : expected) {
        recents.setRange(e.range);
        const auto& entries = recents.entries();
        const QString title = RecentRanges::title(e.range);
        check(entries.size() == e.count &&
                  newestFirstSince(entries, RecentRanges::seconds(e.range)),
              QStringLiteral("Recent Documents %1: %2 documents, newest opened first")
                  .arg(title)
                  .arg(e.count),
              [&] { return QString::number(entries.size()); });
        check(recents.presentKinds() == e.kinds,
              QStringLiteral("Recent Documents %1: only the kinds present").arg(title),
              [&] { return quotedList(kindTitles(recents.presentKinds())); });
    }
    const auto stored = Platform::userDefaults().value(RecentDocuments::rangeKey);
    check(recents.range() == RecentRange::all && stored &&
              stored->toString() == QStringLiteral("all"),
          QStringLiteral("the range is remembered"));

    recents.setRange(RecentRange::day);
    const auto pdfs = recents.entries(K::pdfs);
    check(!recents.entries().isEmpty() &&
              recents.entries().first().name == QStringLiteral("Doc 00.pdf") && !pdfs.isEmpty() &&
              pdfs.last().name == QStringLiteral("Doc 29.pdf"),
          QStringLiteral("Recent Documents: ordered by when opened, not when modified"));
    const auto isScreenshotName = [](const FileEntry& e) {
        return e.name.startsWith(QStringLiteral("Screenshot"));
    };
    bool screenshotListed = false;
    for (const FileEntry& e : recents.entries())
        screenshotListed |= isScreenshotName(e) && e.category == K::screenshots;
    bool screenshotAsImage = false;
    for (const FileEntry& e : recents.entries(K::images))
        screenshotAsImage |= isScreenshotName(e);
    check(screenshotListed && !screenshotAsImage,
          QStringLiteral("Recent Documents: screenshots are Screenshots, not Images"));
    const auto& kinds = FileSource::downloadsCategories();
    const FileClassifier classifier(QSet<FileCategory>(kinds.begin(), kinds.end()),
                                    FileClassifier::defaultScreenshotPrefixes());
    const QString png = QStringLiteral("image/png");
    const auto classify = [&](const QString& path, bool flag) {
        return classifier.category(QUrl::fromLocalFile(path), png, flag);
    };
    check(classify(QStringLiteral("/nowhere/capture.png"), true) == K::screenshots &&
              classify(QStringLiteral("/nowhere/Screenshot 2026-11-15 at 10.00.00.png"), false) ==
                  K::screenshots &&
              classify(QStringLiteral("/nowhere/Photo.png"), false) == K::images,
          QStringLiteral("shared screenshot rules: Spotlight's flag, else the screenshot name; "
                         "other images stay Images"));

    FloatingToolHost& host = run.host;
    setEdge(FloatingCollectionEdge::top);
    host.applyPositionPreference();
    state.select(LaunchSection::recents);
    settle(1300);
    check(listFrame(host, QStringLiteral("launch.recentsbar")).has_value(),
          QStringLiteral("Recent Documents: the kind filter row shows (All + kinds present)"));
    shot(QStringLiteral("launch-recents-top"));
    state.setRecentKind(K::screenshots);
    settle(800);
    check(state.shownRecentKind() == K::screenshots && recents.entries(K::screenshots).size() == 1,
          QStringLiteral("Recent Documents: choosing Screenshots shows only screenshots"));
    shot(QStringLiteral("launch-recents-screenshots"));
    state.setRecentKind(K::archives);
    check(!state.shownRecentKind(),
          QStringLiteral("Recent Documents: a kind with nothing in the range falls back to All"));
    state.setRecentKind(K::pdfs);
    settle(1000);
    FloatingTestFrames::removeAll(QStringLiteral("launch.card"));
    settle(600);
    QList<int> leading{leadingCard(host).value_or(-1)};
    for (int i = 0; i < 3; ++i) {
        run.click(QStringLiteral("launch.chevron.forward"), 0);
        settle(900);
        leading.append(leadingCard(host).value_or(-1));
    }
    check(risesEveryTime(leading), QStringLiteral("Recent Documents: every chevron click advances"),
          [&] { return numberList(leading); });
    for (int i = 0; i < 3; ++i) {
        run.click(QStringLiteral("launch.chevron.back"), 0);
        settle(900);
    }
    const int back = leadingCard(host).value_or(-1);
    check(back == 0, QStringLiteral("Recent Documents: chevrons back to the newest"),
          [&] { return QString::number(back); });

    const QDateTime twoDaysAgo = Platform::clock().now().addSecs(-172800);
    QList<FileEntry> old;
    for (const FileEntry& e : all)
        if (e.date < twoDaysAgo)
            old.append(e);
    recents.setTestEntries(old);
    recents.setRange(RecentRange::day);
    state.setRecentKind(std::nullopt);
    settle(800);
    check(recents.status() == RecentDocuments::Status::ready && recents.entries().isEmpty() &&
              !listFrame(host, QStringLiteral("launch.recentsbar")),
          QStringLiteral("Recent Documents: an empty range says so (no filter row)"));
    shot(QStringLiteral("launch-recents-empty-range"));
    recentRecord(recents);
    recents.setRange(savedRange);
    return all;
}

QString capitalised(const QString& raw)
{
    return raw.left(1).toUpper() + raw.mid(1);
}

bool holds(const Platform::ScreenRect& outer, const Platform::ScreenRect& inner)
{
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() &&
           inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

// 16 pt from the visible frame's edge on the anchoring side (within 1 pt) and 15 pt from the
// others at least.
bool anchored(FloatingCollectionEdge edge, const Platform::ScreenRect& c,
              const Platform::ScreenRect& v)
{
    bool edgeOk = false;
    switch (edge) {
    case FloatingCollectionEdge::top:
        edgeOk = std::abs(c.maxY() - (v.maxY() - 16)) < 1;
        break;
    case FloatingCollectionEdge::bottom:
        edgeOk = std::abs(c.minY() - (v.minY() + 16)) < 1;
        break;
    case FloatingCollectionEdge::left:
        edgeOk = std::abs(c.minX() - (v.minX() + 16)) < 1;
        break;
    case FloatingCollectionEdge::right:
        edgeOk = std::abs(c.maxX() - (v.maxX() - 16)) < 1;
        break;
    }
    return edgeOk && holds(v.insetBy(15, 15), c);
}

// The panel's parts at the four edges with Fave Apps and with a folder open, the panel's
// anchoring, the capsules alone, the chevrons as the carousel reports them and the empty
// states.
void layoutAndEmptyStates(Run& run, const QString& store, const QList<FileEntry>& recent)
{
    FloatingLaunchState& state = run.state;
    FloatingToolHost& host = run.host;
    const QString downloads = store + QStringLiteral("/SelftestDownloads");
    state.browse(downloads, true);
    std::optional<FloatingCollectionEdge> edgeSet;
    for (const FloatingCollectionEdge edge : FloatingCollectionEdges::allCases()) {
        for (const LaunchSection section : {LaunchSection::apps, LaunchSection::files}) {
            if (edgeSet != edge) {
                setEdge(edge);
                edgeSet = edge;
            }
            if (state.section() != section)
                state.select(section);
            if (section == LaunchSection::files && !state.browsing())
                state.browse(downloads, true);
            host.applyPositionPreference();
            settle(1300);

            const QString edgeName = capitalised(FloatingCollectionEdges::rawValue(edge));
            const auto screen = FloatingToolSettings::screenWithPointer();
            const auto controls = listFrame(host, QStringLiteral("launch.controls"));
            const auto capsules = listFrame(host, QStringLiteral("launch.capsules"));
            const auto gallery = listFrame(host, QStringLiteral("launch.gallery"));
            const auto composition = host.compositionFrame();
            if (!host.panel() || !screen || !controls || !capsules || !gallery || !composition) {
                check(false, QStringLiteral("Kavo Launch parts at ") + edgeName);
                continue;
            }
            const QString label =
                edgeName + (section == LaunchSection::apps ? QStringLiteral(" (Fave Apps)")
                                                           : QStringLiteral(" (folder)"));
            const auto visible = screen->visibleFrame;
            check(anchored(edge, *composition, visible),
                  QStringLiteral("Kavo Launch anchored and on screen at ") + label,
                  [&] { return composition->description(); });
            if (const auto objects = visibleObjects(host))
                check(holds(visible.insetBy(-0.5, -0.5), *objects),
                      QStringLiteral("every Kavo Launch card on screen at ") + label);
            if (edge == FloatingCollectionEdge::top || edge == FloatingCollectionEdge::bottom) {
                check(controls->height > controls->width && controls->minX() >= gallery->maxX() - 1,
                      QStringLiteral("controls a column beside the cards at ") + label);
            } else {
                check(controls->width > controls->height &&
                          controls->maxY() <= std::min(capsules->minY(), gallery->minY()) + 1,
                      QStringLiteral("controls a row beneath at ") + label);
                const bool facing = edge == FloatingCollectionEdge::left
                                        ? capsules->minX() >= gallery->maxX() - 1
                                        : capsules->maxX() <= gallery->minX() + 1;
                check(facing, QStringLiteral("capsules face the middle at ") + label);
            }
            shot(QStringLiteral("launch-") + FloatingCollectionEdges::rawValue(edge) + u'-' +
                 LaunchSections::rawValue(section));
        }
    }

    FloatingPanel* panel = host.panel();
    check(panel && !panel->isMovable(), QStringLiteral("Kavo Launch is anchored (not draggable)"));
    // A panel that followed every desktop would leave the one it was opened on; here the
    // window system's desktop of the panel is the one in front.
    check(panel && panel->isOnActiveSpace(),
          QStringLiteral("Kavo Launch stays on the desktop Space"));

    setEdge(FloatingCollectionEdge::top);
    state.setSection(std::nullopt);
    state.closeFolders();
    host.applyPositionPreference();
    settle(1200);
    const auto controls = listFrame(host, QStringLiteral("launch.controls"));
    const auto capsules = listFrame(host, QStringLiteral("launch.capsules"));
    if (controls && capsules)
        check(controls->width > controls->height &&
                  std::abs(controls->midY() - capsules->midY()) < 2,
              QStringLiteral("capsules alone: controls inline with them"));

    RecentDocuments& recents = state.recents();
    recents.setTestEntries(recent);
    recents.setRange(RecentRange::day);
    state.select(LaunchSection::recents);
    state.setRecentKind(FileCategory::pdfs);
    settle(1300);
    QList<int> firsts{CarouselDebug::first};
    for (int i = 0; i < 3; ++i) {
        run.click(QStringLiteral("launch.chevron.forward"), 0);
        settle(800);
        firsts.append(CarouselDebug::first);
    }
    check(risesEveryTime(firsts), QStringLiteral("Recent Documents: every chevron click advances"),
          [&] { return numberList(firsts); });

    run.favorites.replaceForTesting({}, {});
    state.select(LaunchSection::apps);
    settle(1000);
    check(listFrame(host, QStringLiteral("launch.add")).has_value(),
          QStringLiteral("Fave Apps empty: just the Add card"));
    shot(QStringLiteral("launch-apps-empty"));
    recents.setTestEntries(QList<FileEntry>{});
    state.select(LaunchSection::recents);
    settle(1000);
    check(recents.status() == RecentDocuments::Status::ready && recents.entries().isEmpty(),
          QStringLiteral("Recent Documents empty: says so"));
    shot(QStringLiteral("launch-recents-empty"));
}

} // namespace
} // namespace kavoLaunch

void kavoLaunchChecks(const SelfCheckContext&)
{
    using namespace kavoLaunch;
    const auto directory = AppStoreOverride::directory();
    if (!directory) {
        check(false, QStringLiteral("Kavo Launch checks need the scratch store"));
        return;
    }
    const QString store = QDir::cleanPath(*directory);
    FloatingToolHost& host = FloatingTools::host(FloatingToolID::kavoLaunch);
    FloatingLaunchState& state = FloatingLaunchState::shared();
    const QList<FloatingToolID> order{FloatingToolID::calculator,
                                      FloatingToolID::currency,
                                      FloatingToolID::worldClock,
                                      FloatingToolID::timer,
                                      FloatingToolID::weatherCalendar,
                                      FloatingToolID::desktop,
                                      FloatingToolID::kavoLaunch,
                                      FloatingToolID::clipboard,
                                      FloatingToolID::kavoList,
                                      FloatingToolID::keyboard,
                                      FloatingToolID::mouse};
    for (const FloatingToolID tool : order)
        if (FloatingToolHost* open = FloatingTools::existingHost(tool))
            open->close();

    Run run(host, state);
    LaunchFavorites& favorites = run.favorites;
    favorites.replaceForTesting({}, {});
    const FixtureApps apps = writeApps();
    faveAppModel(favorites, apps);

    makeFileFixtures(store);
    const QString downloads = store + QStringLiteral("/SelftestDownloads");
    const QString projects = store + QStringLiteral("/SelftestProjects");
    const QString plan = projects + QStringLiteral("/Plan.txt");
    const QString gone = store + QStringLiteral("/Gone.pdf");
    favorites.addItems({downloads, projects, plan, gone});
    favorites.setBrowseByKind(downloads, true);
    QFile::remove(gone);
    check(favorites.items().size() == 4,
          QStringLiteral("My Files & Folders: files and folders added (originals untouched)"));

    setEdge(FloatingCollectionEdge::top);
    state.setSection(std::nullopt);
    state.closeFolders();
    host.show();
    settle(1300);
    check(host.isVisible() && !state.section(),
          QStringLiteral("Kavo Launch opens on its three capsules"));
    shot(QStringLiteral("launch-capsules-top"));

    state.select(LaunchSection::apps);
    settle(1200);
    shot(QStringLiteral("launch-apps-top"));
    run.click(QStringLiteral("launch.card.0"), 0);
    settle(400);
    check(!run.launched.isEmpty() && samePath(run.launched.last(), apps.notes),
          QStringLiteral("Fave Apps: clicking an app launches or activates it"), [&] {
              QStringList names;
              for (const QString& path : run.launched)
                  names.append(QFileInfo(path).fileName());
              return quotedList(names);
          });
    check(listFrame(host, QStringLiteral("launch.add")).has_value(),
          QStringLiteral("Fave Apps: an Add card ends the collection"));
    if (!favorites.apps().isEmpty() && samePath(favorites.apps().first().path, apps.notes))
        favorites.removeApp(favorites.apps().first().path);
    check(!listsApp(favorites, apps.notes), QStringLiteral("Fave Apps: remove"));

    state.select(LaunchSection::files);
    settle(1200);
    shot(QStringLiteral("launch-files-top"));
    run.click(QStringLiteral("launch.card.0"), -20);
    settle(1000);
    const auto browsing = state.browsing();
    if (!browsing) {
        check(false, QStringLiteral("My Files & Folders: clicking a folder browses it"));
        return;
    }
    check(samePath(browsing->url, downloads) && browsing->byKind,
          QStringLiteral("My Files & Folders: clicking a folder browses it (by kind)"));
    myFilesAndFolders(run, store, *browsing);
    const QList<FileEntry> recent = recentDocuments(run, store);
    layoutAndEmptyStates(run, store, recent);
}

} // namespace FloatingCalculatorSelfTest
