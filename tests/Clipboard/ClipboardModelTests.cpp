#include "ClipboardFixture.h"

#include "Clipboard/ClipboardPanelController.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace Types = Platform::PasteboardTypes;

TEST_F(ClipboardTest, ReadsItsKeysWithTheirFallbacks)
{
    struct Case {
        QJsonValue limit;
        ClipboardHistoryLimit expected;
    };
    const Case cases[] = {
        {50, ClipboardHistoryLimit::fifty},       {0, ClipboardHistoryLimit::fifty},
        {7, ClipboardHistoryLimit::fifty},        {QJsonValue(), ClipboardHistoryLimit::fifty},
        {100, ClipboardHistoryLimit::oneHundred}, {10, ClipboardHistoryLimit::ten}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit.toDouble());
        if (c.limit.isNull())
            defaults().remove(ClipboardModel::historyLimitKey);
        else
            defaults().setValue(ClipboardModel::historyLimitKey, c.limit);
        EXPECT_EQ(makeModel()->historyLimit(), c.expected);
    }
    defaults().setValue(ClipboardModel::enabledKey, QStringLiteral("no"));
    defaults().setValue(ClipboardModel::autoPasteKey, false);
    defaults().setValue(ClipboardModel::hotkeyChoiceKey, QStringLiteral("bogus"));
    auto model = makeModel();
    EXPECT_TRUE(model->isEnabled());
    EXPECT_FALSE(model->autoPasteEnabled());
    EXPECT_TRUE(model->closeAfterPaste());
    EXPECT_EQ(model->hotkeyChoice(), HotkeyChoice::commandShiftV);
    EXPECT_EQ(model->historyLimitUpdatedAt(), ClipDates::distantPast());
}

TEST_F(ClipboardTest, RecordingBumpsTheNewestAndMergesOnlyRemoteRepeats)
{
    auto model = makeModel();
    model->recordClip(ClipPayload::text("same"), false);
    later(5);
    model->recordClip(ClipPayload::text("same"), false);
    ASSERT_EQ(model->items().size(), 1);
    EXPECT_EQ(model->items()[0]->createdAt(), sim.clock->nowValue);

    model->recordClip(ClipPayload::text("line one\nline two"), false);
    later(5);
    model->recordClip(ClipPayload::text("other"), false);
    later(5);
    model->recordClip(ClipPayload::text("line one\r\nline two\r\n"), true);
    ASSERT_EQ(model->items().size(), 3);
    EXPECT_EQ(model->items()[0]->text(), "line one\nline two");
    EXPECT_EQ(model->items()[0]->createdAt(), sim.clock->nowValue);
}

TEST_F(ClipboardTest, CaptureLimitSkipsLargerCopiesAndPruningNeverTakesPinned)
{
    auto model = makeModel();
    model->setStorageLimits({5, 25, 500});
    model->recordClip(ClipPayload::image(QByteArray(5'000'001, 'i')), false);
    EXPECT_TRUE(model->items().isEmpty());
    EXPECT_EQ(model->lastSkippedCaptureBytes(), 5'000'001);
    model->recordClip(ClipPayload::image(QByteArray(5'000'000, 'i')), false);
    EXPECT_EQ(model->items().size(), 1);

    model->setHistoryLimit(ClipboardHistoryLimit::ten);
    EXPECT_EQ(defaults().integer(ClipboardModel::historyLimitKey), 10);
    EXPECT_EQ(model->historyLimitUpdatedAt(), sim.clock->nowValue);
    for (int i = 0; i < 3; ++i) {
        later(1);
        model->recordClip(ClipPayload::text(QStringLiteral("pinned %1").arg(i)), false);
        model->items()[0]->setStarred(true);
    }
    for (int i = 0; i < 20; ++i) {
        later(1);
        model->recordClip(ClipPayload::text(QStringLiteral("copy %1").arg(i)), false);
    }
    int pinned = 0;
    for (const auto& item : model->items())
        pinned += item->isStarred() ? 1 : 0;
    EXPECT_EQ(pinned, 3);
    EXPECT_EQ(model->items().size(), 13);
    EXPECT_EQ(model->items()[0]->text(), "copy 19");
}

TEST_F(ClipboardTest, ARemoteLimitKeepsItsOwnStamp)
{
    auto model = makeModel();
    const QDateTime anHourAgo = sim.clock->nowValue.addSecs(-3600);
    model->applyRemoteHistoryLimit(ClipboardHistoryLimit::twenty, anHourAgo);
    EXPECT_EQ(model->historyLimit(), ClipboardHistoryLimit::twenty);
    EXPECT_EQ(model->historyLimitUpdatedAt(), anHourAgo);
    EXPECT_EQ(defaults().doubleValue(ClipboardModel::historyLimitUpdatedAtKey),
              ClipDates::seconds(anHourAgo));
    const int writes = sim.defaults->standardSuite.writes;
    model->setHistoryLimit(ClipboardHistoryLimit::twenty);
    EXPECT_EQ(sim.defaults->standardSuite.writes, writes);
}

TEST_F(ClipboardTest, RecopyOfRichTextIsNeverCapturedAgain)
{
    auto model = makeModel();
    model->recordClip(ClipPayload::richText("<b>bold</b>", "bold"), false);
    const int generation = model->clipboardGeneration();
    model->recopy(model->items()[0]);
    EXPECT_EQ(model->clipboardGeneration(), generation + 1);
    EXPECT_EQ(board().data(Types::html), QByteArray("<b>bold</b>"));
    EXPECT_TRUE(board().data(Types::rtf));
    EXPECT_EQ(board().string(), QString("bold"));
    model->monitor().poll();
    EXPECT_EQ(model->items().size(), 1);
}

TEST_F(ClipboardTest, SelfTestJunkIsPurgedOnceOutsideIsolation)
{
    {
        auto store = ClipboardStore::open(storePath());
        store->insert(ClipItem::makeText("Original clipboard content"));
        auto pinned = ClipItem::makeText("Original clipboard content");
        pinned->setStarred(true);
        store->insert(pinned);
    }
    auto model = makeModel();
    ASSERT_EQ(model->items().size(), 1);
    EXPECT_TRUE(model->items()[0]->isStarred());
    EXPECT_TRUE(defaults().boolValue(ClipboardModel::purgedSelfTestJunkKey));
}

TEST_F(ClipboardTest, TheExternalRoundTripLeavesTheClipboardAsItWas)
{
    auto model = makeModel();
    copyText("before");
    model->monitor().poll();
    model->performExternalWriteRoundTripForTesting("Original clipboard content", Types::plainText);
    EXPECT_EQ(board().string(), QString("before"));
    model->monitor().poll();
    EXPECT_EQ(model->items().size(), 1);
}

TEST_F(ClipboardTest, TheSwitchStartsAndStopsPollingAndTheHotKey)
{
    auto model = makeModel();
    int registrations = 0;
    model->onShortcutsNeedRegistering = [&] { ++registrations; };
    EXPECT_TRUE(model->monitor().isPolling());
    EXPECT_TRUE(hotKeys->find(9, 0x300));

    model->setEnabled(true);
    EXPECT_EQ(registrations, 0);
    model->setEnabled(false);
    EXPECT_FALSE(model->monitor().isPolling());
    EXPECT_FALSE(hotKeys->find(9, 0x300));
    EXPECT_FALSE(defaults().boolValue(ClipboardModel::enabledKey));
    EXPECT_EQ(registrations, 1);

    model->setHotkeyChoice(HotkeyChoice::optionSpace); // stored, nothing registered while off
    EXPECT_EQ(defaults().string(ClipboardModel::hotkeyChoiceKey), QString("optionSpace"));
    EXPECT_TRUE(hotKeys->registrations().isEmpty());
    model->setEnabled(true);
    EXPECT_TRUE(hotKeys->find(49, 0x800));
    EXPECT_FALSE(hotKeys->find(9, 0x300));

    model->applyAccess(false);
    EXPECT_FALSE(model->monitor().isPolling());
    EXPECT_TRUE(model->isEnabled());
    model->applyAccess(true);
    EXPECT_TRUE(model->monitor().isPolling());
}

TEST_F(ClipboardTest, ATakenHotKeyIsReportedAndAFreeOneClearsIt)
{
    hotKeys->occupied.insert({8, 0x900});
    auto model = makeModel();
    EXPECT_FALSE(model->hotkeyRegistrationFailed());
    model->setHotkeyChoice(HotkeyChoice::optionCommandC);
    EXPECT_TRUE(model->hotkeyRegistrationFailed());
    model->setHotkeyChoice(HotkeyChoice::optionCommandV);
    EXPECT_FALSE(model->hotkeyRegistrationFailed());

    // Two presses open the centred list panel and close it again.
    QObject appModel;
    auto& panel = ClipboardPanelController::shared();
    panel.configure(&appModel);
    int shown = 0;
    auto connection =
        QObject::connect(&panel, &ListPanelController::panelShown, [&shown] { ++shown; });
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(hotKeys->press(9, 0x900));
        hotKeys->release(9, 0x900);
        QCoreApplication::processEvents();
        EXPECT_EQ(panel.isShown(), i == 0);
    }
    EXPECT_EQ(shown, 1);
    QObject::disconnect(connection);
    panel.resetForTesting();
}

TEST_F(ClipboardTest, TheShippingAppGrabsNoClipboardKey)
{
    setIdentity(QStringLiteral("com.varnoli.tolvane"));
    hotKeys->occupied.insert({9, 0x300});
    auto model = makeModel();
    model->setHotkeyChoice(HotkeyChoice::commandShiftV);
    EXPECT_FALSE(model->hotkeyRegistrationFailed());
    EXPECT_TRUE(hotKeys->registrations().isEmpty());
}

TEST_F(ClipboardTest, ClearHistoryAsksItsGuardAndARefusalClearsNothing)
{
    enum class Guard { none, allows, refuses, neverAnswers };
    struct Case {
        const char* name;
        Guard guard;
        int left; // records left: the pinned one stays whatever happens
    };
    const Case cases[] = {
        {"no guard: at once", Guard::none, 1},
        {"allowed", Guard::allows, 1},
        {"refused (wrong password, cancelled)", Guard::refuses, 3},
        {"still asking", Guard::neverAnswers, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(storePath());
        auto model = makeModel();
        for (const char* text : {"a", "b", "c"}) {
            later(1);
            model->recordClip(ClipPayload::text(QString::fromLatin1(text)), false);
        }
        model->items().last()->setStarred(true);
        int asked = 0;
        std::function<void(bool)> pending;
        if (c.guard != Guard::none) {
            model->authorizeClear = [&, guard = c.guard](std::function<void(bool)> done) {
                ++asked;
                if (guard == Guard::neverAnswers)
                    pending = std::move(done);
                else
                    done(guard == Guard::allows);
            };
        }
        model->requestClearHistory();
        EXPECT_EQ(asked, c.guard == Guard::none ? 0 : 1);
        EXPECT_EQ(model->items().size(), c.left);
        if (pending) {
            // An answer that comes after the model is gone does nothing.
            model.reset();
            pending(true);
        }
    }
}

TEST_F(ClipboardTest, DeletesAndClearsNameTheirIds)
{
    auto model = makeModel();
    QList<QUuid> deleted;
    QObject::connect(model.get(), &ClipboardModel::itemsDeleted,
                     [&](const QList<QUuid>& ids) { deleted << ids; });
    model->recordClip(ClipPayload::text("a"), false);
    later(1);
    model->recordClip(ClipPayload::text("b"), false);
    const QUuid b = model->items()[0]->uuid();
    model->remove(model->items()[0]);
    model->clearHistory();
    EXPECT_EQ(deleted.size(), 2);
    EXPECT_EQ(deleted.first(), b);
    EXPECT_TRUE(model->items().isEmpty());
}
