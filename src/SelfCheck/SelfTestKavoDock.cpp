// The dock's part of the model self-test: holding a file, an image and a text, their names,
// removing one item and clearing; then that the dock keeps nothing in a synced store.

#include "AppSupport/AppStoreOverride.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoDockSyncPolicy.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "SelfCheck/SelfTest.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>

namespace SelfTest {

void testKavoDock(Report& report, KavoDockModel& kavoDock)
{
    report.check(QStringLiteral("the kavo dock starts empty"), kavoDock.items().isEmpty());

    const QUrl reportURL = QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"));
    kavoDock.add(KavoDockItem::file(reportURL, Platform::clock().now()));
    report.check(QStringLiteral("holding a file adds one item"), kavoDock.items().size() == 1);
    report.check(QStringLiteral("a held file keeps its URL"),
                 !kavoDock.items().isEmpty() && kavoDock.items().first().fileURL == reportURL);
    report.check(QStringLiteral("a held file's display name is its last path component"),
                 !kavoDock.items().isEmpty() &&
                     kavoDock.items().first().displayName() == QStringLiteral("report.pdf"));

    // The first four bytes of the PNG signature.
    const KavoDockItem image =
        KavoDockItem::image(QByteArray("\x89\x50\x4E\x47", 4), Platform::clock().now());
    kavoDock.add(image);
    report.check(QStringLiteral("holding an image adds a second item"),
                 kavoDock.items().size() == 2);

    kavoDock.add(
        KavoDockItem::fromText(QStringLiteral("  a dragged   snippet  "), Platform::clock().now()));
    report.check(QStringLiteral("holding text adds a third item"), kavoDock.items().size() == 3);
    report.check(QStringLiteral("a held text item's display name collapses whitespace, same as "
                                "Clipboard's own preview"),
                 !kavoDock.items().isEmpty() &&
                     kavoDock.items().last().displayName() == QStringLiteral("a dragged snippet"));

    kavoDock.remove(image);
    const auto& left = kavoDock.items();
    report.check(QStringLiteral("removing one item leaves the other two"),
                 left.size() == 2 &&
                     std::none_of(left.begin(), left.end(),
                                  [&image](const auto& i) { return i.id == image.id; }));

    kavoDock.clear();
    report.check(QStringLiteral("clearing empties the kavo dock"), kavoDock.items().isEmpty());

    testKavoDockStaysLocal(report, kavoDock);
}

void testKavoDockStaysLocal(Report& report, KavoDockModel& kavoDock)
{
    // The run is refused without a scratch store, so the directory is always there.
    const QString retired = AppStoreOverride::directory().value_or(QDir::tempPath()) +
                            QStringLiteral("/KavoDockRetired");
    const QString storeFile = retired + u'/' + QLatin1String(KavoDockSyncedStore::storeName);
    QDir().mkpath(retired);
    {
        QFile file(storeFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("old");
    }
    KavoDockModel::removeRetiredSyncStore(retired);
    report.check(QStringLiteral("the retired Kavo Dock sync store is removed"),
                 !QFile::exists(storeFile));

    const bool wasEnabled = kavoDock.isEnabled();
    kavoDock.add(KavoDockItem::fromText(QStringLiteral("kept here"), Platform::clock().now()));
    kavoDock.setEnabled(false);
    report.check(QStringLiteral("turning Kavo Dock off empties it"), kavoDock.items().isEmpty());
    kavoDock.setEnabled(wasEnabled);

    QDir(retired).removeRecursively();
}

} // namespace SelfTest
