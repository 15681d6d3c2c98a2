#pragma once

// Simulated platform, a scratch data folder and helpers to make a clipboard model on it.

#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardPaster.h"
#include "Clipboard/HotkeyCenter.h"
#include "Platform/sim/SimHotKeys.h"
#include "Support/SimPlatform.h"

#include <QTemporaryDir>

class ClipboardTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        sim.paths->setRoot(scratch.path());
        hotKeys = std::make_shared<Platform::sim::SimHotKeys>();
        Platform::Services services;
        services.hotKeys = hotKeys;
        Platform::install(services);
        setIdentity(QStringLiteral("com.varnoli.tolvane.tests"));
    }
    void TearDown() override
    {
        HotkeyCenter::shared().release();
        ClipboardPaster::resetForTesting(); // a test's paste waits go with it
        SimPlatformTest::TearDown();
    }

    QString storePath() const { return scratch.filePath(QStringLiteral("Clipboard.store")); }
    std::unique_ptr<ClipboardModel> makeModel()
    {
        return std::make_unique<ClipboardModel>(ClipboardStore::open(storePath()), board());
    }
    Platform::InProcessPasteboardBoard& board() { return sim.pasteboard->general(); }
    // Another app's copy of the given types.
    void copy(std::initializer_list<std::pair<QString, QByteArray>> entries)
    {
        Platform::PasteboardItem item;
        for (const auto& [type, data] : entries)
            item.setData(data, type);
        sim.pasteboard->copyFromOtherApp({item});
    }
    void copyText(const QString& text)
    {
        copy({{Platform::PasteboardTypes::plainText, text.toUtf8()}});
    }
    void later(int seconds) { sim.clock->nowValue = sim.clock->nowValue.addSecs(seconds); }
    Platform::UserDefaults& defaults() { return sim.defaults->standard(); }

    QTemporaryDir scratch;
    std::shared_ptr<Platform::sim::SimHotKeys> hotKeys;
};
