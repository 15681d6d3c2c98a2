#pragma once

// Simulated platform, a scratch data folder, and a KavoList model over a store in it.

#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardPaster.h"
#include "Clipboard/ClipboardStore.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListStore.h"
#include "Support/SimPlatform.h"

#include <QTemporaryDir>

#include <functional>
#include <vector>

class KavoListTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        sim.paths->setRoot(scratch.path());
        setIdentity(QStringLiteral("com.varnoli.tolvane.tests"));
        // Waits are collected and run by the test, never slept.
        ClipboardPasteWaits::install(std::make_shared<ScriptedClipboardPasteWaits>(
            [this](int, std::function<void()> then) { waits.push_back(std::move(then)); }));
    }
    void TearDown() override
    {
        kavoList.reset();
        clipboard.reset();
        store.reset();
        ClipboardPaster::resetForTesting(); // the paste's waits too
        SimPlatformTest::TearDown();
    }

    // Runs the waits due now (and those they start) until none is left.
    void runWaits()
    {
        for (int guard = 0; guard < 1000 && !waits.empty(); ++guard) {
            auto next = std::move(waits.front());
            waits.erase(waits.begin());
            next();
        }
    }

    QString dataDir() const { return scratch.path() + QStringLiteral("/.local/share/Tolvane"); }
    QString storePath() const { return dataDir() + u'/' + KavoListStore::fileName; }
    void isolate()
    {
        setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store")));
    }
    Platform::UserDefaults& defaults() { return sim.defaults->standard(); }
    void later(int seconds) { sim.clock->nowValue = sim.clock->nowValue.addSecs(seconds); }

    void makeModel()
    {
        kavoList.reset();
        clipboard.reset();
        store = KavoListStore::makeContainer();
        clipboard = std::make_unique<ClipboardModel>(
            ClipboardStore::open(scratch.filePath(QStringLiteral("Clipboard.store"))),
            sim.pasteboard->general());
        kavoList = std::make_unique<KavoListModel>(store.get(), clipboard.get());
    }

    void copyText(const QString& text)
    {
        Platform::PasteboardItem item;
        item.setString(text);
        sim.pasteboard->copyFromOtherApp({item});
    }

    QTemporaryDir scratch;
    std::vector<std::function<void()>> waits;
    std::unique_ptr<KavoListStore> store;
    std::unique_ptr<ClipboardModel> clipboard;
    std::unique_ptr<KavoListModel> kavoList;
};
