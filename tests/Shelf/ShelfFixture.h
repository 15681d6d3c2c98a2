#pragma once

// A simulated desktop for the Shelf: every platform service simulated, a scratch data
// directory (not the isolation override, so the allow list may be written), a fresh organizer
// and status items, and helpers to add other apps' tray items.

#include "Floating/StatusItems/StatusItems.h"
#include "Platform/System.h"
#include "Shelf/LiveShelf.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/OrganizerModel.h"
#include "Support/SimPlatform.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

class ShelfTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        setIdentity(QStringLiteral("com.varnoli.check"));
        setEnv(QStringLiteral("TOLVANE_VERIFY_DATA_DIR"), dir.path());
        Platform::SystemGeneration::install(nullptr);
        LiveShelf::stop();
        StatusItems::resetSharedForTesting();
        MenuBarController::resetSharedForTesting();
        OrganizerModel::resetSharedForTesting();
        world = sim.menuBarItems;
        store = sim.menuBarAllowListStore;
    }
    void TearDown() override
    {
        OrganizerModel::resetSharedForTesting();
        MenuBarController::resetSharedForTesting();
        StatusItems::resetSharedForTesting();
        Platform::SystemGeneration::install(nullptr);
        SimPlatformTest::TearDown();
    }

    OrganizerModel& model() { return OrganizerModel::shared(); }

    // An app (process) with one tray item per title; ids default to "app.<pid>".
    void addApp(qint64 pid, const QStringList& titles, const QString& id = {})
    {
        for (const QString& title : titles) {
            Platform::MenuBarItemRecord item;
            item.id = id.isEmpty() ? QStringLiteral("app.%1").arg(pid) : id;
            item.title = title;
            if (titles.size() > 1)
                item.objectPath = QStringLiteral("/item/") + title;
            world->addItem(pid, item);
        }
    }

    static MenuBarItemID itemID(const QString& bundle, const QString& label = QStringLiteral("#0"))
    {
        return {bundle, label};
    }

    QStringList logLines(const QString& category) const { return sim.log->messages(category); }
    void advance(qint64 milliseconds)
    {
        sim.clock->nowValue = sim.clock->nowValue.addMSecs(milliseconds);
    }

    QTemporaryDir dir;
    Platform::sim::SimMenuBarWorld* world = nullptr;
    Platform::sim::SimMenuBarAllowListStore* store = nullptr;
};

// One allow-list pair.
inline QJsonArray allowPair(const QString& bundle, const QJsonValue& allowed)
{
    QJsonObject value;
    if (!allowed.isUndefined())
        value.insert(QStringLiteral("isAllowed"), allowed);
    value.insert(QStringLiteral("kept"), 7);
    return QJsonArray{
        QJsonObject{{QStringLiteral("bundle"), QJsonObject{{QStringLiteral("_0"), bundle}}}},
        value};
}

inline QJsonArray joined(std::initializer_list<QJsonArray> parts)
{
    QJsonArray result;
    for (const auto& part : parts) {
        for (const auto& v : part)
            result.append(v);
    }
    return result;
}
