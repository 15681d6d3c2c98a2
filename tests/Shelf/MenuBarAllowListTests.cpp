#include "ShelfFixture.h"

#include "Shelf/MenuBarAllowList.h"

namespace {

QJsonValue allowedAt(const QJsonArray& list, qsizetype valueIndex)
{
    return list.at(valueIndex).toObject().value(QStringLiteral("isAllowed"));
}

QJsonArray everHidden(Platform::sim::Installed& sim)
{
    return sim.defaults->standardSuite.values.value(MenuBarAllowList::everHiddenKey).toArray();
}

} // namespace

TEST_F(ShelfTest, AllowListReadsPairsAndSkipsWhatHasNoBundle)
{
    QJsonArray list =
        joined({allowPair("a", true), allowPair("b", QJsonValue()), allowPair("c", false)});
    // A key with two entries, a key whose "_0" is not a string, and an unpaired last element.
    list.append(QJsonObject{{"bundle", QJsonObject{{"_0", "d"}}}, {"more", 1}});
    list.append(QJsonObject{{"isAllowed", true}});
    list.append(QJsonObject{{"bundle", QJsonObject{{"_0", 5}}}});
    list.append(QJsonObject{{"isAllowed", true}});
    list.append(QJsonObject{{"bundle", QJsonObject{{"_0", "e"}}}});
    store->list = list;

    const auto entries = MenuBarAllowList::allEntries();
    ASSERT_TRUE(entries);
    QStringList names;
    for (const auto& e : *entries)
        names << e.bundleID;
    EXPECT_EQ(names, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(MenuBarAllowList::isAllowed("a"), true);
    EXPECT_FALSE(MenuBarAllowList::isAllowed("b").has_value());
    EXPECT_EQ(MenuBarAllowList::isAllowed("c"), false);
    EXPECT_FALSE(MenuBarAllowList::isAllowed("e").has_value());

    MenuBarAllowList::apply({"a", "b", "d", "e"});
    EXPECT_EQ(allowedAt(store->list, 1), QJsonValue(false));
    EXPECT_FALSE(allowedAt(store->list, 3).isBool());
    EXPECT_EQ(allowedAt(store->list, 7), QJsonValue(true));
    EXPECT_EQ(store->list.at(1).toObject().value("kept"), QJsonValue(7));
    EXPECT_EQ(store->list.size(), list.size());

    store->readFails = true;
    EXPECT_FALSE(MenuBarAllowList::allEntries().has_value());
    EXPECT_FALSE(MenuBarAllowList::isAllowed("a").has_value());
}

TEST_F(ShelfTest, AllowListHidesEveryAllowedEntryOfADuplicatedApp)
{
    store->list = joined({allowPair("dup", false), allowPair("dup", true)});
    MenuBarAllowList::apply({"dup"});
    EXPECT_EQ(allowedAt(store->list, 1), QJsonValue(false));
    EXPECT_EQ(allowedAt(store->list, 3), QJsonValue(false));
    EXPECT_EQ(everHidden(sim), (QJsonArray{"dup"}));
    MenuBarAllowList::apply({});
    // Allowing it again turns every entry of it back on.
    EXPECT_EQ(allowedAt(store->list, 1), QJsonValue(true));
    EXPECT_EQ(allowedAt(store->list, 3), QJsonValue(true));
}

TEST_F(ShelfTest, AllowListWritesNothingWhenNothingChanges)
{
    struct Case {
        QSet<QString> hiding;
        QString line;
    };
    const Case cases[] = {
        {{},
         "apply: nothing to change, 2 tracked bundles read, hide requested 0, known states "
         "for hide set: "},
        {{"ghost"},
         "apply: nothing to change, 2 tracked bundles read, hide requested 1, known "
         "states for hide set: ghost=untracked"},
        {{"off", "ghost"},
         "apply: nothing to change, 2 tracked bundles read, hide requested 2, "
         "known states for hide set: ghost=untracked, off=false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        store->list = joined({allowPair("on", true), allowPair("off", false)});
        store->writes = 0;
        MenuBarAllowList::apply(c.hiding);
        EXPECT_EQ(store->writes, 0);
        EXPECT_EQ(logLines("allowlist").last(), c.line);
        EXPECT_FALSE(sim.defaults->standardSuite.values.contains(MenuBarAllowList::everHiddenKey));
        // The rescan applies again and again: the same answer is logged once.
        const auto lines = logLines("allowlist").size();
        MenuBarAllowList::apply(c.hiding);
        MenuBarAllowList::apply(c.hiding);
        EXPECT_EQ(logLines("allowlist").size(), lines);
    }
    // After a write the answer is news again.
    MenuBarAllowList::apply({"on"});
    EXPECT_EQ(logLines("allowlist").last(), "apply: disallowed on, allowed ");
    MenuBarAllowList::apply({"on"});
    EXPECT_TRUE(logLines("allowlist").last().startsWith("apply: nothing to change"));
}

TEST_F(ShelfTest, AllowListLetsBackOnlyAppsItHidItself)
{
    // "user" was disallowed by the user; "mine" by an earlier run of ours.
    store->list =
        joined({allowPair("user", false), allowPair("mine", false), allowPair("x", true)});
    sim.defaults->standardSuite.values.insert(MenuBarAllowList::everHiddenKey, QJsonArray{"mine"});

    MenuBarAllowList::apply({"user", "x"});
    EXPECT_EQ(allowedAt(store->list, 1), QJsonValue(false));
    EXPECT_EQ(allowedAt(store->list, 3), QJsonValue(true));
    EXPECT_EQ(allowedAt(store->list, 5), QJsonValue(false));
    EXPECT_EQ(logLines("allowlist").last(), "apply: disallowed x, allowed mine");
    EXPECT_EQ(everHidden(sim), (QJsonArray{"x"}));

    MenuBarAllowList::apply({});
    EXPECT_EQ(allowedAt(store->list, 1), QJsonValue(false));
    EXPECT_EQ(allowedAt(store->list, 5), QJsonValue(true));
    EXPECT_EQ(everHidden(sim), QJsonArray{});
}

TEST_F(ShelfTest, AFailedAllowListWriteKeepsTheListAndTheRecord)
{
    const QJsonArray list = joined({allowPair("a", true), allowPair("b", false)});
    store->list = list;
    sim.defaults->standardSuite.values.insert(MenuBarAllowList::everHiddenKey, QJsonArray{"b"});
    store->writeFails = true;
    MenuBarAllowList::apply({"a"});
    EXPECT_EQ(store->list, list);
    EXPECT_EQ(everHidden(sim), (QJsonArray{"b"}));
    EXPECT_EQ(logLines("allowlist").last(), "apply failed: the simulated list does not write");
    store->writeFails = false;
    MenuBarAllowList::apply({"a"});
    EXPECT_EQ(everHidden(sim), (QJsonArray{"a"}));
}

TEST_F(ShelfTest, AllowListIsLeftAloneInIsolatedRunsAndSparesTolvaneInDevelopmentBuilds)
{
    store->list = joined({allowPair("a", true), allowPair("com.varnoli.tolvane", true)});
    setEnv(QStringLiteral("APP_STORE"), dir.path());
    MenuBarAllowList::apply({"a"});
    EXPECT_EQ(store->writes, 0);
    EXPECT_EQ(logLines("allowlist").last(),
              "apply: skipped, this run may not change the shared allow-list (isolated store)");
    EXPECT_TRUE(MenuBarAllowList::read().has_value());

    sim.process->environment.remove(QStringLiteral("APP_STORE"));
    setIdentity(QStringLiteral("com.varnoli.tolvane.dev"));
    MenuBarAllowList::apply({"com.varnoli.tolvane", "COM.Varnoli.Tolvane.x"});
    EXPECT_EQ(store->writes, 0);
    EXPECT_TRUE(logLines("allowlist").last().contains("hide requested 0"));
}
