#include "CalendarFixture.h"

#include "CalendarKit/QuickAddAlertFields.h"

using Platform::EventStoreAccess;

class QuickAddTest : public CalendarFixture {};

TEST_F(QuickAddTest, CalendarFileReadingTable)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<CalendarCache> expected;
    };
    const Case cases[] = {
        {"alert off only", R"({"quickAddAlertEnabled":false})",
         CalendarCache{.quickAddAlertEnabled = false}},
        {"nulls are absent, unknown keys ignored",
         R"({"quickAddCalendarID":null,"enabledCalendarIDs":null,"other":3})", CalendarCache{}},
        {"empty set", R"({"enabledCalendarIDs":[]})",
         CalendarCache{.enabledCalendarIDs = QSet<QString>{}}},
        {"all four",
         R"({"enabledCalendarIDs":["a","b"],"quickAddCalendarID":"a",)"
         R"("quickAddAlertEnabled":true,"quickAddAlertMinutesBefore":15})",
         CalendarCache{.enabledCalendarIDs = QSet<QString>{"a", "b"},
                       .quickAddCalendarID = "a",
                       .quickAddAlertEnabled = true,
                       .quickAddAlertMinutesBefore = 15}},
        {"minutes as text", R"({"quickAddAlertMinutesBefore":"15"})", std::nullopt},
        {"minutes with a fraction", R"({"quickAddAlertMinutesBefore":1.5})", std::nullopt},
        {"an id that is no text", R"({"enabledCalendarIDs":[1]})", std::nullopt},
        {"not JSON", "quickAddAlertEnabled", std::nullopt},
        {"an array", "[]", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalendarCache::decode(c.bytes), c.expected);
        if (c.expected) {
            EXPECT_EQ(CalendarCache::decode(c.expected->encoded()), c.expected);
        }
    }
}

TEST_F(QuickAddTest, TheModelReadsTheFileAndRewritesItOnEveryAssignment)
{
    writeCache(R"({"quickAddAlertEnabled":false,"quickAddAlertMinutesBefore":90})");
    CalendarModel model;
    EXPECT_FALSE(model.quickAddAlertEnabled());
    EXPECT_EQ(model.quickAddAlertMinutesBefore(), 90);
    QFile::remove(cacheFile());
    model.setQuickAddAlertEnabled(false); // unchanged, still written
    const QJsonObject stored = storedCache();
    EXPECT_EQ(stored.value("quickAddAlertEnabled"), QJsonValue(false));
    EXPECT_EQ(stored.value("quickAddAlertMinutesBefore"), QJsonValue(90));
    EXPECT_FALSE(stored.contains("enabledCalendarIDs"));
    EXPECT_FALSE(stored.contains("quickAddCalendarID"));
}

TEST_F(QuickAddTest, AnUnreadableFileGivesDefaultsAndIsKeptAsideBeforeTheFirstSave)
{
    writeCache(R"({"quickAddAlertMinutesBefore":"soon"})");
    CalendarModel model;
    EXPECT_TRUE(model.quickAddAlertEnabled());
    EXPECT_EQ(model.quickAddAlertMinutesBefore(), 0);
    model.setQuickAddAlertMinutesBefore(5);
    QFile aside(cacheFile() + ".unreadable");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray(R"({"quickAddAlertMinutesBefore":"soon"})"));
    EXPECT_EQ(storedCache().value("quickAddAlertMinutesBefore"), QJsonValue(5));
}

TEST_F(QuickAddTest, AlertsFollowTheSwitchAndTheMinutes)
{
    struct Case {
        bool enabled;
        qint64 minutes;
        std::optional<double> offset;
    };
    for (const Case c : {Case{true, 0, 0.0}, Case{false, 30, std::nullopt}, Case{true, -5, 300.0},
                         Case{true, 90, -5400.0}}) {
        SCOPED_TRACE(c.minutes);
        store().eventList.clear();
        CalendarModel model;
        model.setTimeZone(berlin);
        model.setQuickAddAlertEnabled(c.enabled);
        model.setQuickAddAlertMinutesBefore(c.minutes);
        model.submitQuickAdd(QStringLiteral("Dentist tomorrow at 3pm"));
        EXPECT_EQ(model.quickAddError(), std::nullopt);
        ASSERT_EQ(store().eventList.size(), 1);
        const auto& saved = store().eventList[0];
        EXPECT_EQ(saved.start, at(1, 16, 15));
        if (c.offset) {
            ASSERT_EQ(saved.alarms.size(), 1);
            EXPECT_EQ(saved.alarms[0].relativeOffset, c.offset);
        } else {
            EXPECT_TRUE(saved.alarms.isEmpty());
        }
        EXPECT_EQ(model.events().size(), 1); // refreshed at once
    }
}

TEST_F(QuickAddTest, ARefusedLineLeavesTheStoreAloneUntilAGoodLineClearsTheMessage)
{
    CalendarModel model;
    model.setTimeZone(berlin);
    model.submitQuickAdd(QStringLiteral("Dentist"));
    ASSERT_TRUE(model.quickAddError());
    EXPECT_TRUE(store().eventList.isEmpty());
    model.submitQuickAdd(QStringLiteral("Dentist tomorrow at 3pm"));
    EXPECT_EQ(model.quickAddError(), std::nullopt);
    store().writeError = {Platform::EventStoreWriteError::Kind::readOnly};
    model.submitQuickAdd(QStringLiteral("Lunch tomorrow at noon"));
    EXPECT_EQ(model.quickAddError(), QStringLiteral("Couldn't save: The event's file is read-only, "
                                                    "so Tolvane leaves it as it is."));
}

TEST_F(QuickAddTest, AnUnknownOrVanishedQuickAddCalendar)
{
    CalendarModel model;
    model.setTimeZone(berlin);
    model.setQuickAddCalendarID(QStringLiteral("gone"));
    model.submitQuickAdd(QStringLiteral("Call tomorrow at 9am"));
    EXPECT_EQ(model.quickAddError(), std::nullopt);
    ASSERT_EQ(store().eventList.size(), 1);
    EXPECT_EQ(store().eventList[0].calendarIdentifier, QStringLiteral("work"));
    // That refresh read calendars without "gone": the choice is cleared.
    EXPECT_EQ(model.quickAddCalendarID(), std::nullopt);

    model.setQuickAddCalendarID(QStringLiteral("work"));
    const auto calendars = store().calendarList;
    store().calendarList.clear(); // the folders are away for a moment
    model.refresh();
    EXPECT_EQ(model.quickAddCalendarID(), QStringLiteral("work"));
    store().calendarList = calendars;
    store().calendarList[0].allowsContentModifications = false;
    model.refresh();
    EXPECT_EQ(model.quickAddCalendarID(), std::nullopt);
}

TEST(QuickAddAlertFieldsTest, HoursAndMinutesTable)
{
    namespace F = CalendarKit::QuickAddAlertFields;
    struct Case {
        qint64 minutes;
        bool hoursBox;
        const char* typed;
        qint64 expected;
    };
    const Case cases[] = {
        {90, true, "2", 150},
        {150, false, "45", 165},
        {150, false, "75", 195},
        {90, true, "1a", 30},
        {90, true, "", 30},
        {90, false, "-5", 55},
        {-90, true, "1", 30},
        {90, true, "+3", 210},
        {90, true, " 3", 30},
        {90, true, "1.5", 30},
        {0, true, "99999999999999999999", 0},
        {0, true, "999999999999999999", std::numeric_limits<qint64>::max()},
        {0, true, "-999999999999999999", std::numeric_limits<qint64>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(c.hoursBox ? F::withHours(c.minutes, typed) : F::withMinutes(c.minutes, typed),
                  c.expected);
    }
    EXPECT_EQ(F::hoursText(90), QStringLiteral("1"));
    EXPECT_EQ(F::minutesText(90), QStringLiteral("30"));
    EXPECT_EQ(F::hoursText(195), QStringLiteral("3"));
    EXPECT_EQ(F::minutesText(195), QStringLiteral("15"));
    EXPECT_EQ(F::hoursText(-90), QStringLiteral("-1"));
    EXPECT_EQ(F::minutesText(-90), QStringLiteral("-30"));
}
