#include "Shelf/ShelfLayoutProbes.h"

#include "AppSupport/AppStoreOverride.h"
#include "Floating/StatusItems/GridProbes.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Shelf/OrganizerModel.h"
#include "StoreKit/FeatureFile.h"

#include <QDir>
#include <QSet>
#include <QUuid>

namespace ShelfLayoutProbes {

namespace {
const QUuid& owner()
{
    static const QUuid id = QUuid::createUuid();
    return id;
}

QSet<QString>& written()
{
    static QSet<QString> names;
    return names;
}
} // namespace

void write(const OrganizerModel& model)
{
    const auto store = AppStoreOverride::directory();
    if (!store)
        return;
    auto& probes = GridProbes::shared();
    // The bar holds the Shown tier; a shelved or hidden item keeps only its last sighting.
    QSet<MenuBarItemID> shown;
    for (const auto& item : model.items(Tier::visible))
        shown.insert(item.itemID);
    QSet<QString> names;
    for (const auto& item : model.discovered()) {
        if (item.frame.isEmpty() || !shown.contains(item.itemID))
            continue;
        GridProbes::Probe probe;
        probe.kind = GridProbes::Kind::probe;
        probe.name = item.itemID.bundleID + u' ' + item.itemID.itemLabel;
        probe.area = QString::fromLatin1(area);
        probe.x = item.frame.x();
        probe.y = item.frame.y();
        probe.width = item.frame.width();
        probe.height = item.frame.height();
        probes.update(probe, owner());
        names.insert(probe.name);
    }
    for (const QString& gone : written() - names)
        probes.remove(GridProbes::Kind::probe, gone, owner());
    written() = names;
    // Atomic, so a reader never sees half a file; what stood there is only ever our own.
    const QRectF screen = Platform::screens().primaryQtGeometry();
    StoreKit::FeatureFile::write(QDir(*store).filePath(QString::fromLatin1(fileName)),
                                 probes.document(screen.size()),
                                 [](const QByteArray&) { return true; });
}

void install(OrganizerModel& model)
{
    static bool installed = false;
    if (installed || !GridProbes::enabled() || !AppStoreOverride::isOverridden())
        return;
    installed = true;
    QObject::connect(&model, &OrganizerModel::discoveredChanged, &model,
                     [&model] { write(model); });
    QObject::connect(&model, &OrganizerModel::assignmentsChanged, &model,
                     [&model] { write(model); });
    write(model);
}

} // namespace ShelfLayoutProbes
