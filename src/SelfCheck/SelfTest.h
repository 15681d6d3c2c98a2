#pragma once

// The "--selftest" launch mode: exercises the feature models the app has just built by calling
// their operations directly, prints one line per check ("PASS <name>", "FAIL <name>" or
// "FAIL <name>: <detail>"), then "SELFTEST PASS <n> checks" or "SELFTEST FAIL <f> of <n>
// checks", and ends the app with 0 when every check passed, else 1. Refused (status 1) unless
// APP_STORE is set, so the models it changes keep their files in the scratch directory.
// Main thread only.

#include "SelfCheck/SelfCheckContext.h"

#include <QString>

#include <functional>

namespace SelfTest {

inline const QByteArray refusal = "SELFTEST refused: set APP_STORE to a directory in /tmp\n";
// The longest a test group may take before its lateness is reported as a failure.
inline constexpr int groupLimitSeconds = 120;

// The check lines and their count.
class Report {
public:
    void check(const QString& name, bool ok, const QString& detail = {});
    // The detail is built only when the check fails.
    void check(const QString& name, bool ok, const std::function<QString()>& detail);
    int count() const { return count_; }
    int failures() const { return failures_; }
    QString summary() const;

private:
    int count_ = 0;
    int failures_ = 0;
};

// A value a callback fills in for a test that waits for it; main thread.
template <typename Value> class Box {
public:
    Value value{};
};

// Called by the app delegate at the end of the launch; returns at once, the run starts once
// the event loop turns.
void runIfRequested(const SelfCheckContext& context);
// The status the process ends with: 1 until `finish` stored another, so a quit before the end
// of the run never reads as success.
int exitCode();
// Stores the status, closes open dialogs and asks the application to quit.
void finish(int code);

// The tests, in their run order. Each reports through `report` only and never stops at a
// failed check.
void testOrganizer(Report& report, OrganizerModel& organizer);
void testOwnModuleTiering(Report& report, OrganizerModel& organizer);
void testGlobalSyncToggle(Report& report, const SelfCheckContext& context);
void testClipboard(Report& report, ClipboardModel& model);
void testKavoList(Report& report, KavoListModel& model);
void testCalendar(Report& report, CalendarModel& model);
void testTimer(Report& report, TimerModel& model);
void testCurrency(Report& report, CurrencyModel& model);
void testCalculator(Report& report, CalculatorModel& model);
// These two run the event loop while they wait for answers.
void testPrivacy(Report& report, PrivacyLockModel& privacy);
void testBackgroundCallbacks(Report& report, const std::function<int()>& presentNotification);
// Ends by running `testKavoDockStaysLocal`.
void testKavoDock(Report& report, KavoDockModel& kavoDock);
void testKavoDockStaysLocal(Report& report, KavoDockModel& kavoDock);
void testWorldClock(Report& report, WorldClockModel& worldClock);

// Runs one test group and reports a group that outran the limit as a failure of its own.
void runGroup(Report& report, const QString& name, const std::function<void()>& body,
              int limitSeconds = groupLimitSeconds);

} // namespace SelfTest
