// Every store that shows an item as saved, on a full disk: the item is kept, the store says it
// waits, and it reaches the file once there is room, by the store's own retry or at its end
// (quit). The feature files' disk is made full through FileKit's write seam; the snippets'
// SQLite file through its page cap.

#include "FileKit/AtomicFile.h"
#include "KavoList/KavoListStore.h"
#include "Platform/linux/files/JsonUserDefaults.h"
#include "Support/SimPlatform.h"
#include "Timer/FloatingTimerState.h"
#include "Timer/TimerModel.h"
#include "TimerKit/TimerStore.h"
#include "TimerKit/UserTimerPreset.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClockKit/WorldClockStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

class FullDisk final : public FileKit::WriteInterlude {
public:
    bool full = true;
    int refusal(const QString&) override { return full ? ENOSPC : 0; }
};

// One store in one run: a change made on the full disk, what it says meanwhile, and its file.
struct Store {
    std::function<void()> change;
    std::function<bool()> waiting;
    std::function<void()> roomAgain; // the snippets' cap; the feature files' disk is the seam's
    std::function<void()> retry;     // what a store with a long retry interval is asked to do
    std::function<bool()> onDisk;
};

bool waitForWrite(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(5'000);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return condition();
}

} // namespace

class FullDiskStoresTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        setEnv(QStringLiteral("APP_STORE"), dir());
        QDir().mkpath(dir());
        FileKit::WriteInterlude::install(disk);
    }
    void TearDown() override
    {
        FileKit::WriteInterlude::install(nullptr);
        SimPlatformTest::TearDown();
    }
    QString dir() const { return scratch.filePath(QStringLiteral("store")); }
    QString file(const char* name) const { return dir() + u'/' + QString::fromLatin1(name); }

    QTemporaryDir scratch;
    std::shared_ptr<FullDisk> disk = std::make_shared<FullDisk>();
};

TEST_F(FullDiskStoresTest, EveryStoreKeepsWhatItShowsAndWritesItOnceThereIsRoom)
{
    const struct {
        const char* name;
        std::function<Store()> make;
    } stores[] = {
        {"Kavo List",
         [this] {
             auto store =
                 std::shared_ptr<KavoListStore>(KavoListStore::open(file("KavoList.store")));
             store->limitPagesForTesting(1);
             return Store{
                 [store] {
                     store->insert(TextReplacement::text(QStringLiteral("sig"),
                                                         QString(200'000, u'x'), QDateTime()));
                 },
                 [store] { return store->isWaitingForRoom() && store->unsavedItems() == 1; },
                 [store] { store->limitPagesForTesting(1'000'000); },
                 [store] { store->retryUnsaved(); },
                 [this] {
                     return KavoListStore::open(file("KavoList.store"))->items().size() == 1;
                 }};
         }},
        {"the timer's presets",
         [this] {
             auto state = std::make_shared<FloatingTimerState>();
             return Store{[state] { state->savePreset(QStringLiteral("Tea"), 180, std::nullopt); },
                          [state] { return state->presetsWaiting(); }, [] {}, [] {},
                          [this] {
                              return TimerKit::TimerPresetStore::load(file("TimerPresets.json"))
                                         .presets.size() == 1;
                          }};
         }},
        {"the timers",
         [this] {
             auto model = std::make_shared<TimerModel>();
             return Store{
                 [model] { model->startCountdown(QStringLiteral("Tea"), 180, std::nullopt); },
                 [model] { return model->hasUnsavedChanges(); }, [] {}, [] {},
                 [this] {
                     return TimerKit::TimerStore::load(file("Timer.json")).sessions.size() == 1;
                 }};
         }},
        {"the world clocks",
         [this] {
             auto model = std::make_shared<WorldClockModel>();
             return Store{
                 [model] {
                     model->setZones({{QStringLiteral("Asia/Tokyo"), QStringLiteral("Tokyo")}});
                 },
                 [model] { return model->hasUnsavedChanges(); }, [] {},
                 [model] { model->retrySave(); },
                 [this] {
                     const auto loaded =
                         WorldClockKit::WorldClockStore::load(file("WorldClock.json"));
                     return loaded.cache.zones && loaded.cache.zones->size() == 1;
                 }};
         }},
        {"the settings",
         [this] {
             auto suite =
                 std::make_shared<Platform::linux_backend::JsonUserDefaults>(file("settings.json"));
             return Store{
                 [suite] {
                     suite->setValue(QStringLiteral("timer.enabled"), false);
                     suite->synchronize();
                 },
                 [suite] { return suite->hasUnsavedChanges(); }, [] {}, [] {},
                 [this] {
                     return Platform::linux_backend::JsonUserDefaults(file("settings.json"))
                                .value(QStringLiteral("timer.enabled")) == QJsonValue(false);
                 }};
         }},
    };
    for (const auto& store : stores) {
        for (const bool atQuit : {false, true}) {
            SCOPED_TRACE(std::string(store.name) +
                         (atQuit ? ", room again just before quit" : ", room again while it runs"));
            QDir(dir()).removeRecursively();
            QDir().mkpath(dir());
            disk->full = true;
            Store s = store.make();
            s.change();
            EXPECT_TRUE(s.waiting()) << "it says what waits";
            EXPECT_FALSE(s.onDisk());
            disk->full = false;
            s.roomAgain();
            if (!atQuit) {
                s.retry();
                EXPECT_TRUE(waitForWrite([&] { return !s.waiting(); })) << "written by itself";
            }
            const auto onDisk = s.onDisk;
            s = {}; // the store goes, as at quit
            EXPECT_TRUE(onDisk());
        }
    }
}
