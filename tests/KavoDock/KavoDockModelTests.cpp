#include "KavoDock/KavoDockModel.h"
#include "Platform/DragMonitor.h"
#include "Platform/StatusBar.h"
#include "Platform/UserDefaults.h"
#include "Support/SimPlatform.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

class KavoDockModelTest : public SimPlatformTest {};

TEST_F(KavoDockModelTest, SwitchReadsOnceWritesOnChangeAndOffEmptiesTheDock)
{
    struct Case {
        const char* name;
        std::optional<QJsonValue> stored;
        bool expected;
    };
    const Case cases[] = {{"missing", std::nullopt, true},
                          {"false", QJsonValue(false), false},
                          {"not a Boolean", QJsonValue(0), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& defaults = Platform::userDefaults();
        defaults.remove(QStringLiteral("kavoDock.enabled"));
        if (c.stored)
            defaults.setValue(QStringLiteral("kavoDock.enabled"), *c.stored);
        KavoDockModel model;
        EXPECT_EQ(model.isEnabled(), c.expected);
        EXPECT_TRUE(model.items().isEmpty());
    }

    Platform::userDefaults().remove(QStringLiteral("kavoDock.enabled"));
    KavoDockModel model;
    const QDateTime now = QDateTime::currentDateTime();
    model.add(KavoDockItem::file(QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf")), now));
    model.add(KavoDockItem::fromText(QStringLiteral("x"), now));
    QSignalSpy switched(&model, &KavoDockModel::isEnabledChanged);
    model.setEnabled(true);
    EXPECT_EQ(switched.count(), 0);
    EXPECT_FALSE(Platform::userDefaults().contains(QStringLiteral("kavoDock.enabled")));
    model.setEnabled(false);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(Platform::userDefaults().optionalBool(QStringLiteral("kavoDock.enabled")), false);
    EXPECT_TRUE(model.items().isEmpty());
}

TEST_F(KavoDockModelTest, RemoveTakesEveryEntryOfTheIdAndTellsEvenWithoutMatch)
{
    KavoDockModel model;
    const QDateTime now = QDateTime::currentDateTime();
    const auto a = KavoDockItem::fromText(QStringLiteral("a"), now);
    const auto b = KavoDockItem::fromText(QStringLiteral("b"), now);
    const auto c = KavoDockItem::fromText(QStringLiteral("c"), now);
    model.add(a);
    model.add(b);
    model.add(c);
    model.add(b);
    QSignalSpy changed(&model, &KavoDockModel::itemsChanged);
    model.remove(b);
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.items()[0].id, a.id);
    EXPECT_EQ(model.items()[1].id, c.id);
    model.remove(KavoDockItem::fromText(QStringLiteral("gone"), now));
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(changed.count(), 2);
}

class DragMonitorTest : public SimPlatformTest {};

TEST_F(DragMonitorTest, OneCallbackPerTurnThatMovedNeverForTheCountAtCreation)
{
    sim.dragPasteboard->startDrag(QStringLiteral("before"));
    QCoreApplication::processEvents();
    Platform::DragMonitor monitor;
    int calls = 0;
    monitor.start([&] { ++calls; });
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    sim.dragPasteboard->startDrag(QStringLiteral("a"));
    sim.dragPasteboard->startDrag(QStringLiteral("b"));
    sim.dragPasteboard->startDrag(QStringLiteral("c"));
    EXPECT_EQ(calls, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);

    // Started twice: one callback, the newer one.
    int newer = 0;
    monitor.start([&] { ++newer; });
    sim.dragPasteboard->startDrag(QStringLiteral("d"));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(newer, 1);

    monitor.stop();
    sim.dragPasteboard->startDrag(QStringLiteral("e"));
    QCoreApplication::processEvents();
    EXPECT_EQ(newer, 1);
    EXPECT_FALSE(monitor.isRunning());

    // Two owners of one pasteboard each hear the drag.
    Platform::DragMonitor second;
    int secondCalls = 0;
    monitor.start([&] { ++newer; });
    second.start([&] { ++secondCalls; });
    sim.dragPasteboard->startDrag(QStringLiteral("f"));
    QCoreApplication::processEvents();
    EXPECT_EQ(newer, 2);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(DragMonitorTest, MouseUpMonitorsShareTheMouseDownSource)
{
    QList<Platform::MouseButton> ups;
    const int token = sim.statusBar->addGlobalMouseUpMonitor(
        [&](Platform::MouseButton button) { ups.append(button); });
    EXPECT_TRUE(sim.statusBar->sourceActive);
    const int down = sim.statusBar->addGlobalMouseDownMonitor([](Platform::MouseButton) {});
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
    EXPECT_TRUE(ups.isEmpty());
    sim.statusBar->simulateGlobalMouseUp(Platform::MouseButton::left);
    EXPECT_EQ(ups, QList<Platform::MouseButton>{Platform::MouseButton::left});
    sim.statusBar->removeGlobalMouseUpMonitor(token);
    EXPECT_TRUE(sim.statusBar->sourceActive);
    sim.statusBar->removeGlobalMouseDownMonitor(down);
    EXPECT_FALSE(sim.statusBar->sourceActive);
}
