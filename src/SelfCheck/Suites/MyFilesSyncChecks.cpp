// The My Files sync suite: which favourites this computer publishes as references, which of
// another device's entries show here, cloud folders that go away and come back, and removals
// both ways. It needs no cloud service: a scratch folder laid out like a home with an iCloud
// Drive and a Dropbox folder, a scratch sync folder, and the other device played by writing
// its record file.

#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchFavorites.h"
#include "KavoLaunch/MyFilesSyncDriver.h"
#include "MyFilesSyncKit/CloudLocation.h"
#include "MyFilesSyncKit/MyFilesCloudSync.h"
#include "MyFilesSyncKit/MyFilesSyncedRecord.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QUuid>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace myFiles {
namespace {

using Record = MyFilesSyncedRecord;

struct Layout {
    QString root;
    QString path(const QString& relative) const { return QDir(root).filePath(relative); }
    QString icloud() const
    {
        return path(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs"));
    }
    QString dropbox() const { return path(QStringLiteral("Library/CloudStorage/Dropbox")); }
    QString projects() const { return QDir(icloud()).filePath(QStringLiteral("Projects")); }
    QString work() const { return QDir(dropbox()).filePath(QStringLiteral("Work")); }
    QString local() const { return path(QStringLiteral("Local")); }
    QString sync() const { return path(QStringLiteral("sync")); }
};

void writeTest(const QString& file)
{
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write("test");
}

// Every file with an extension outside the sync folder.
int documentCount(const Layout& layout)
{
    int count = 0;
    QDirIterator it(layout.root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(layout.root).relativeFilePath(it.next());
        if (!relative.startsWith(QStringLiteral("sync")) && relative.contains(u'.'))
            ++count;
    }
    return count;
}

QList<Record> published(const Layout& layout)
{
    return MyFilesCloudSync::readOtherDevices(QStringLiteral("iPhone"), layout.sync())
        .value(QStringLiteral("Mac"));
}

std::optional<FavoriteItem> favourite(const QString& name)
{
    for (const auto& item : LaunchFavorites::shared().items())
        if (QFileInfo(item.path).fileName() == name)
            return item;
    return std::nullopt;
}

std::optional<Record> recordNamed(const QList<Record>& records, const QString& name)
{
    for (const auto& record : records)
        if (record.displayName == name)
            return record;
    return std::nullopt;
}

QString referenceText(const CloudReference& reference)
{
    const auto& provider = reference.provider;
    const QString kind =
        provider.kind() == CloudProvider::Kind::fileProvider
            ? QStringLiteral("fileProvider(\"") + provider.name() + QStringLiteral("\")")
        : provider.kind() == CloudProvider::Kind::iCloudAppFolder
            ? QStringLiteral("iCloudAppFolder")
            : QStringLiteral("iCloudDrive");
    return kind + QStringLiteral(" ") + CheckText::quotedList(reference.path);
}

bool hasRemote(const QUuid& id)
{
    for (const auto& entry : LaunchFavorites::shared().remoteEntries())
        if (entry.record.id == id)
            return true;
    return false;
}

// One full pass, its file work done and what it found placed.
void syncNow()
{
    MyFilesSyncDriver::shared().syncNow();
    MyFilesSyncDriver::shared().waitForWorkForTesting();
}

} // namespace
} // namespace myFiles

void myFilesSyncChecks(const SelfCheckContext&)
{
    using namespace myFiles;
    auto& favourites = LaunchFavorites::shared();
    const QList<FaveApp> savedApps = favourites.apps();
    const QList<FavoriteItem> savedItems = favourites.items();
    const Layout layout{QDir(QDir::tempPath())
                            .filePath(QStringLiteral("myfiles-") +
                                      QUuid::createUuid().toString(QUuid::WithoutBraces))};
    const auto tidy = qScopeGuard([&] {
        LaunchFavorites::shared().replaceForTesting(savedApps, savedItems);
        MyFilesSyncPlace::install(nullptr);
        QDir(layout.root).removeRecursively();
    });
    for (const QString& folder : {layout.projects(), layout.work(), layout.local(), layout.sync()})
        QDir().mkpath(folder);
    const QString plan = QDir(layout.projects()).filePath(QStringLiteral("Plan.pdf"));
    const QString notes = QDir(layout.projects()).filePath(QStringLiteral("Notes.txt"));
    const QString report = QDir(layout.work()).filePath(QStringLiteral("Report.docx"));
    const QString invoice = QDir(layout.local()).filePath(QStringLiteral("Invoice.pdf"));
    for (const QString& file : {plan, notes, report, invoice})
        writeTest(file);
    const int setUpCount = documentCount(layout);
    const auto place = std::make_shared<FixedMyFilesSyncPlace>();
    place->fixedFolder = layout.sync();
    place->fixedDeviceName = QStringLiteral("Mac");
    MyFilesSyncPlace::install(place);
    favourites.replaceForTesting(savedApps, {});
    favourites.addItems({layout.projects(), report, invoice});

    // What this computer publishes.
    syncNow();
    const QList<Record> first = published(layout);
    QList<CloudReference> references;
    for (const auto& record : first)
        references.append(record.reference);
    QList<CloudReference> expected{{CloudProvider::iCloudDrive(), {QStringLiteral("Projects")}},
                                   {CloudProvider::fileProvider(QStringLiteral("Dropbox")),
                                    {QStringLiteral("Work"), QStringLiteral("Report.docx")}}};
    if (const auto value = SuiteFixtures::value(QStringLiteral("myFilesSyncChecks"),
                                                QStringLiteral("published folder")))
        expected[0].path = QStringList{value->toString()};
    const auto sameSet = [](const QList<CloudReference>& a, const QList<CloudReference>& b) {
        if (a.size() != b.size())
            return false;
        for (const auto& reference : a)
            if (!b.contains(reference))
                return false;
        return true;
    };
    check(sameSet(references, expected),
          QStringLiteral("the Mac publishes its iCloud Drive and Dropbox entries as references"),
          [&] {
              QStringList parts;
              for (const auto& reference : references)
                  parts.append(referenceText(reference));
              return u'[' + parts.join(QStringLiteral(", ")) + u']';
          });
    check(!recordNamed(first, QStringLiteral("Invoice.pdf")),
          QStringLiteral("a Mac-only entry stays on the Mac"));
    const auto folder = recordNamed(first, QStringLiteral("Projects"));
    check(folder && folder->kind == Record::Kind::folder, QStringLiteral("\u2026 with its kind"));

    // Another device's entries.
    const double now = LaunchFavorites::now();
    const auto make = [now](const QString& name, Record::Kind kind, const CloudReference& reference,
                            double order) {
        Record record;
        record.id = QUuid::createUuid();
        record.kind = kind;
        record.displayName = name;
        record.reference = reference;
        record.sortOrder = order;
        record.updatedAt = now;
        return record;
    };
    const Record notesRecord = make(
        QStringLiteral("Notes.txt"), Record::Kind::document,
        {CloudProvider::iCloudDrive(), {QStringLiteral("Projects"), QStringLiteral("Notes.txt")}},
        0);
    const Record away = make(
        QStringLiteral("Away.pdf"), Record::Kind::document,
        {CloudProvider::iCloudDrive(), {QStringLiteral("Elsewhere"), QStringLiteral("Away.pdf")}},
        1);
    const Record other = make(QStringLiteral("Other.docx"), Record::Kind::document,
                              {CloudProvider::fileProvider(QStringLiteral("Dropbox")),
                               {QStringLiteral("Work"), QStringLiteral("Other.docx")}},
                              2);
    const Record theirProjects =
        make(QStringLiteral("Projects"), Record::Kind::folder,
             {CloudProvider::iCloudDrive(), {QStringLiteral("Projects")}}, 3);
    MyFilesCloudSync::publish({notesRecord, away, other, theirProjects}, QStringLiteral("iPhone"),
                              layout.sync());
    syncNow();
    const auto& remote = favourites.remoteEntries();
    check(remote.size() == 1 && remote.first().record.id == notesRecord.id &&
              QFileInfo(remote.first().url).absoluteFilePath() ==
                  QFileInfo(notes).absoluteFilePath(),
          QStringLiteral(
              "an iPhone entry inside a folder the Mac can open appears, at its file here"),
          [&] {
              QStringList names;
              for (const auto& entry : favourites.remoteEntries())
                  names.append(entry.record.displayName);
              return CheckText::quotedList(names);
          });
    check(!hasRemote(away.id),
          QStringLiteral("one outside any folder here stays hidden (no prompt)"));
    check(!hasRemote(other.id), QStringLiteral("a Dropbox entry from another device that isn't in "
                                               "this Mac's Dropbox is kept, not shown"));
    check(!hasRemote(theirProjects.id) && favourites.items().size() == 3,
          QStringLiteral("the same folder saved on both devices is one entry, not two"));

    // Providers that go away and come back.
    const QString dropboxOff = layout.path(QStringLiteral("Library/CloudStorage/Dropbox-off"));
    QDir().rename(layout.dropbox(), dropboxOff);
    auto reportItem = favourite(QStringLiteral("Report.docx"));
    check(reportItem && !favourites.isShown(*reportItem),
          QStringLiteral("Dropbox unavailable: its entry is hidden, not deleted"));
    syncNow();
    check(recordNamed(published(layout), QStringLiteral("Report.docx")).has_value(),
          QStringLiteral("\u2026 and still synced"));
    QDir().rename(dropboxOff, layout.dropbox());
    reportItem = favourite(QStringLiteral("Report.docx"));
    check(reportItem && favourites.isShown(*reportItem),
          QStringLiteral("Dropbox back: the entry is back"));
    const QString icloudOff = layout.path(QStringLiteral("Library/Mobile Documents/off"));
    QDir().rename(layout.icloud(), icloudOff);
    syncNow();
    auto projectsItem = favourite(QStringLiteral("Projects"));
    check(projectsItem && !favourites.isShown(*projectsItem) &&
              favourites.remoteEntries().isEmpty(),
          QStringLiteral("iCloud Drive unavailable: its entries and the iPhone's are hidden"));
    QDir().rename(icloudOff, layout.icloud());
    syncNow();
    projectsItem = favourite(QStringLiteral("Projects"));
    check(projectsItem && favourites.isShown(*projectsItem) &&
              favourites.remoteEntries().size() == 1,
          QStringLiteral("\u2026 and back when it returns"));

    // The panel.
    FloatingLaunchState::shared().setSection(LaunchSection::files);
    auto& launch = FloatingTools::host(FloatingToolID::kavoLaunch);
    launch.show();
    settle(1200);
    shot(QStringLiteral("myfiles-mac"));
    launch.close();
    settle(400);

    // Deletions and removals.
    QFile::remove(notes);
    syncNow();
    check(favourites.remoteEntries().isEmpty(),
          QStringLiteral("a deleted file from another device simply isn't shown"));
    writeTest(notes);
    syncNow();
    const auto projectsID = favourite(QStringLiteral("Projects")).value_or(FavoriteItem{}).syncID;
    std::optional<Record> removal;
    for (const auto& record : first)
        if (projectsID && record.id == *projectsID)
            removal = record;
    if (removal) {
        removal->updatedAt = LaunchFavorites::now() + 5;
        removal->deletedAt = removal->updatedAt;
        MyFilesCloudSync::publish({notesRecord, *removal}, QStringLiteral("iPhone"), layout.sync());
    }
    syncNow();
    check(removal && !favourite(QStringLiteral("Projects")),
          QStringLiteral("removed on the iPhone: removed on the Mac too"));
    check(favourite(QStringLiteral("Invoice.pdf")).has_value(),
          QStringLiteral("\u2026 Mac-only entries untouched"));
    favourites.removeItem(report);
    syncNow();
    const auto removed = recordNamed(published(layout), QStringLiteral("Report.docx"));
    check(removed && removed->deletedAt.has_value(),
          QStringLiteral("removed on the Mac: published as a removal"));
    place->fixedFolder.reset();
    syncNow();
    check(favourites.remoteEntries().isEmpty() &&
              favourite(QStringLiteral("Invoice.pdf")).has_value(),
          QStringLiteral("no iCloud: no sync, local entries as before"));
    const int count = documentCount(layout);
    check(count == setUpCount, QStringLiteral("no documents created or copied"),
          [=] { return QStringLiteral("%1 vs %2").arg(count).arg(setUpCount); });
    // The hidden lock that coordinates writers of the folder is no record file.
    QStringList names = QDir(layout.sync()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    names.sort();
    check(names == QStringList{QStringLiteral("Mac.json"), QStringLiteral("iPhone.json")},
          QStringLiteral("the shared folder holds only the two devices' record files"),
          [names] { return CheckText::quotedList(names); });
}

} // namespace FloatingCalculatorSelfTest
