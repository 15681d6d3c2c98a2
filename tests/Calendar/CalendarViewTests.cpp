#include "CalendarFixture.h"

#include "Calendar/CalendarListView.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/DayTicker.h"
#include "Calendar/EventViews.h"
#include "Calendar/QuickAddField.h"
#include "Floating/Look/Theme.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using CalendarKit::CalendarEvent;
using Platform::EventStoreAccess;

class CalendarViewTest : public CalendarFixture {
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        CalendarFixture::TearDown();
    }
    static QStringList rowTitles(const DayAgenda* agenda)
    {
        QStringList titles;
        for (const auto& e : agenda->listed())
            titles << e.title;
        return titles;
    }
};

TEST_F(CalendarViewTest, PromptThenListThenDetailAndBackKeepTheViewState)
{
    store().access = EventStoreAccess::notDetermined;
    store().eventList = {storeEvent("a", "Standup", at(1, 15, 14))};
    runOutsideIsolation();
    CalendarModel model;
    CalendarListView view(model, berlin);
    EXPECT_EQ(view.mainArea(), QStringLiteral("prompt"));
    view.resize(320, 620);
    view.show(); // asks for access; the simulated store grants it
    EXPECT_EQ(view.mainArea(), QStringLiteral("list"));
    view.setViewMode(CalendarViewMode::day);
    view.quickAdd()->textField()->setText(QStringLiteral("half typed"));
    ASSERT_EQ(rowTitles(view.agenda()), (QStringList{"Standup"}));
    auto* row = view.agenda()->widget()->findChild<QPushButton*>("calendar.agenda.row");
    ASSERT_NE(row, nullptr);
    row->click();
    EXPECT_EQ(view.mainArea(), QStringLiteral("detail"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(view.handleKey(&escape));
    EXPECT_EQ(view.mainArea(), QStringLiteral("list"));
    EXPECT_EQ(view.viewMode(), CalendarViewMode::day);
    EXPECT_EQ(view.quickAdd()->textField()->text(), QStringLiteral("half typed"));
    EXPECT_FALSE(view.handleKey(&escape)); // in the list Escape is the panel's
}

TEST_F(CalendarViewTest, TheStripHas29DaysWithTodayCentredAndFilledUntilAnotherIsPicked)
{
    ThemeStore::shared().setThemeID(QStringLiteral("system"));
    CalendarModel model;
    CalendarListView view(model, berlin);
    view.resize(320, 620);
    view.setViewMode(CalendarViewMode::day);
    view.show();
    DayTicker* ticker = view.ticker();
    const auto& cells = ticker->cells();
    ASSERT_EQ(cells.size(), 29);
    EXPECT_EQ(cells.first()->day(), QDate(2026, 1, 8).startOfDay(berlin));
    EXPECT_EQ(cells.last()->day(), QDate(2026, 2, 5).startOfDay(berlin));
    DayTickerCell* today = cells[7];
    EXPECT_TRUE(today->isToday());
    EXPECT_TRUE(today->isSelected());
    EXPECT_EQ(today->numberColor(), QColor(Qt::white));
    const int centre = today->geometry().center().x() - ticker->horizontalScrollBar()->value();
    EXPECT_NEAR(centre, ticker->viewport()->width() / 2, 1);

    emit cells[9]->clicked(cells[9]->day());
    EXPECT_TRUE(cells[9]->isSelected());
    EXPECT_FALSE(today->isSelected());
    EXPECT_TRUE(today->isToday());
    EXPECT_EQ(view.selectedDate(), QDate(2026, 1, 17).startOfDay(berlin));
    EXPECT_EQ(view.monthGrid()->selectedDate(), QDate(2026, 1, 17));
}

TEST_F(CalendarViewTest, DaysOutsideTheWindowAreFetchedAndListWhatRunsOnThem)
{
    store().eventList = {
        storeEvent("y", "Yesterday", at(1, 14, 9)), storeEvent("n", "Night", at(1, 14, 23), 2),
        storeEvent("f", "Far", at(3, 2, 10)), storeEvent("l", "Late", at(3, 1, 22), 4)};
    CalendarModel model;
    CalendarListView view(model, berlin);
    view.setSelectedDate(at(1, 14, 12));
    EXPECT_EQ(rowTitles(view.agenda()), (QStringList{"Yesterday", "Night"}));
    // Today lists what runs on or is to come: "Night" ran into today but ended before.
    view.setSelectedDate(at(1, 15, 12));
    EXPECT_TRUE(rowTitles(view.agenda()).isEmpty());
    EXPECT_TRUE(view.agenda()->widget()->findChild<QLabel*>("calendar.agenda.empty"));
    // A fetched day lists an event that began the day before and runs into it.
    view.setSelectedDate(at(3, 2, 8));
    EXPECT_EQ(rowTitles(view.agenda()), (QStringList{"Late", "Far"}));
}

TEST_F(CalendarViewTest, ALongDayGetsEveryRowInOrderAndAnotherDayNoneOfItsRows)
{
    QList<Platform::EventStoreEvent> events;
    QStringList longDay;
    QStringList shortDay;
    for (int i = 0; i < 100; ++i) {
        longDay << QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'));
        events << storeEvent(longDay.last(), longDay.last(), at(3, 2, 8).addSecs(i * 60));
    }
    for (int i = 0; i < 30; ++i) {
        shortDay << QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'));
        events << storeEvent(shortDay.last(), shortDay.last(), at(3, 3, 8).addSecs(i * 60));
    }
    // More than the agenda lays out: the rest is said in one line.
    QStringList crowdedDay;
    for (int i = 0; i < 250; ++i) {
        crowdedDay << QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
        events << storeEvent(crowdedDay.last(), crowdedDay.last(), at(3, 4, 8).addSecs(i * 60));
    }
    store().eventList = events;
    CalendarModel model;
    CalendarListView view(model, berlin);
    view.resize(320, 620);
    view.show();
    const auto rows = [&] {
        QStringList titles;
        for (const auto* title :
             view.agenda()->widget()->findChildren<QLabel*>(QStringLiteral("calendar.row.title")))
            titles << title->text();
        return titles;
    };
    // The rows of a long day go in over several turns of the event loop.
    const auto settle = [&](qsizetype count) {
        for (int turn = 0; rows().size() < count && turn < 100; ++turn)
            QCoreApplication::processEvents();
    };
    view.setSelectedDate(at(3, 2, 12));
    EXPECT_EQ(rowTitles(view.agenda()), longDay);
    // Another day picked before they are all in gets only its own.
    view.setSelectedDate(at(3, 3, 12));
    settle(shortDay.size());
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(), shortDay);
    view.setSelectedDate(at(3, 2, 12));
    settle(longDay.size());
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(), longDay);
    EXPECT_FALSE(view.agenda()->widget()->findChild<QLabel*>("calendar.agenda.more"));

    view.setSelectedDate(at(3, 4, 12));
    const auto more = [&] {
        return view.agenda()->widget()->findChild<QLabel*>("calendar.agenda.more");
    };
    for (int turn = 0; !more() && turn < 100; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(rowTitles(view.agenda()), crowdedDay);
    EXPECT_EQ(rows(), crowdedDay.mid(0, 200));
    ASSERT_TRUE(more());
    EXPECT_EQ(more()->text(), QStringLiteral("50 more events on this day are not listed."));
}

// A folder of many hostile files has a notice for each: the panel lists a few and counts the
// rest in one line, and lists them all when only one more would be left to count.
TEST_F(CalendarViewTest, TheReadNoticesShowAFewAndCountTheRest)
{
    using Notice = Platform::EventStoreReadNotice;
    const auto notices = [](int count) {
        QList<Notice> list;
        for (int i = 1; i <= count; ++i)
            list << Notice{Notice::Kind::tooSlow, QStringLiteral("f%1.ics").arg(i)};
        return list;
    };
    const auto said = [](int from, int to) {
        QStringList lines;
        for (int i = from; i <= to; ++i)
            lines << QStringLiteral("f%1.ics was skipped: it takes too long to read.").arg(i);
        return lines;
    };
    const struct {
        int notices;
        QStringList shown;
    } cases[] = {
        {0, {}},
        {4, said(1, 4)},
        {5, said(1, 3) << QStringLiteral("2 more notices about the calendar files are not shown.")},
        {1200, said(1, 3) << QStringLiteral(
                   "1,197 more notices about the calendar files are not shown.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notices);
        store().notices = notices(c.notices);
        CalendarModel model;
        CalendarListView view(model, berlin);
        const QString text = view.readNoticeLine()->text();
        EXPECT_EQ(text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n')), c.shown);
        EXPECT_EQ(view.readNoticeLine()->isHidden(), c.shown.isEmpty());
    }
}

TEST_F(CalendarViewTest, SubmitClearsTheTextOnlyWhenTheEventWasAdded)
{
    CalendarModel model;
    model.setTimeZone(berlin);
    CalendarListView view(model, berlin);
    QuickAddField* field = view.quickAdd();
    EXPECT_FALSE(field->addButton()->isEnabled());
    field->textField()->setText(QStringLiteral("Dentist"));
    EXPECT_TRUE(field->addButton()->isEnabled());
    field->submit();
    EXPECT_EQ(field->textField()->text(), QStringLiteral("Dentist"));
    EXPECT_FALSE(view.errorLine()->isHidden());
    field->textField()->setText(QStringLiteral("Dentist today at 3pm"));
    field->submit();
    EXPECT_TRUE(field->textField()->text().isEmpty());
    EXPECT_TRUE(view.errorLine()->isHidden());
    EXPECT_EQ(rowTitles(view.agenda()), (QStringList{"Dentist"}));
}

TEST_F(CalendarViewTest, TheAlertBoxesShowAndWriteHoursAndMinutes)
{
    CalendarModel model;
    model.setQuickAddAlertMinutesBefore(90);
    QuickAddField field(model);
    EXPECT_EQ(field.hoursField()->text(), QStringLiteral("1"));
    EXPECT_EQ(field.minutesField()->text(), QStringLiteral("30"));
    field.hoursField()->textEdited(QStringLiteral("2"));
    EXPECT_EQ(model.quickAddAlertMinutesBefore(), 150);
    field.minutesField()->textEdited(QStringLiteral("75"));
    EXPECT_EQ(model.quickAddAlertMinutesBefore(), 195);
    field.alertBox()->click();
    EXPECT_FALSE(model.quickAddAlertEnabled());
    EXPECT_TRUE(field.hoursField()->isHidden());
    EXPECT_EQ(model.quickAddAlertMinutesBefore(), 195);
    EXPECT_EQ(field.calendarPicker()->count(), 2); // "Default" and the writable "Work"
    EXPECT_EQ(field.calendarPicker()->itemText(0), QStringLiteral("Default"));
}

TEST_F(CalendarViewTest, EventTextIsShownAsTypedAndOnlySafeLinksOpen)
{
    const CalendarEvent event{.id = "e",
                              .title = "<b>Bold</b> & co",
                              .start = at(1, 15, 14),
                              .end = at(1, 15, 15),
                              .calendarID = "work",
                              .location = "  https://example.org/room  ",
                              .notes = "Dial tel:+4930123 or see javascript:alert(1)"};
    MacEventDetail detail(event, berlin);
    auto* title = detail.findChild<QLabel*>("calendar.detail.title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), QStringLiteral("<b>Bold</b> & co"));
    struct Case {
        const char* url;
        bool opens;
    };
    for (const Case c : {Case{"https://a.example", true}, Case{"http://a.example", true},
                         Case{"mailto:me@a.example", true}, Case{"tel:+4930123", true},
                         Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                         Case{"smb://host/share", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(MacEventDetail::opensLink(QUrl(QString::fromLatin1(c.url))), c.opens);
    }
    EXPECT_EQ(MacEventDetail::linkHelp(QUrl("tel:+4930123")), QStringLiteral("Open Link"));
    EXPECT_EQ(MacEventDetail::linkHelp(QUrl("https://a.example/x")),
              QStringLiteral("Open a.example"));
    detail.copy(QStringLiteral("x"), QStringLiteral("Copied"));
    EXPECT_EQ(Platform::PlainPasteboard::read(), QStringLiteral("x"));
}

TEST_F(CalendarViewTest, PaneSectionsFollowThePageAccessAndWritableCalendars)
{
    struct Case {
        const char* name;
        bool combined;
        bool access;
        bool writable;
        QStringList sections;
    };
    const Case cases[] = {
        {"calendar page",
         false,
         true,
         true,
         {"Module", "Calendar Access", "Calendar Folders", "Calendars Shown"}},
        {"combined page",
         true,
         true,
         true,
         {"Calendar Access", "Calendar Folders", "New Events", "Calendars Shown"}},
        {"combined, nothing writable",
         true,
         true,
         false,
         {"Calendar Access", "Calendar Folders", "Calendars Shown"}},
        {"combined, no access", true, false, true, {"Calendar Access", "Calendar Folders"}},
        {"calendar page, no access",
         false,
         false,
         true,
         {"Module", "Calendar Access", "Calendar Folders"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().access = c.access ? EventStoreAccess::fullAccess : EventStoreAccess::denied;
        store().calendarList[0].allowsContentModifications = c.writable;
        CalendarModel model;
        CalendarSettings pane(model, c.combined);
        EXPECT_EQ(pane.sectionTitles(), c.sections);
    }
}

TEST_F(CalendarViewTest, PaneWritesThroughTheModel)
{
    CalendarModel model;
    CalendarSettings pane(model, true);
    int switched = 0;
    pane.moduleSwitchChanged = [&] { ++switched; };
    auto* alert = pane.findChild<QComboBox*>("calendar.settings.alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->currentText(), QStringLiteral("At time of event"));
    emit alert->activated(0); // "None" keeps the minutes
    model.setQuickAddAlertMinutesBefore(30);
    EXPECT_FALSE(model.quickAddAlertEnabled());
    alert = pane.findChild<QComboBox*>("calendar.settings.alert");
    EXPECT_EQ(alert->currentText(), QStringLiteral("None"));
    emit alert->activated(alert->findText(QStringLiteral("1 hour before")));
    EXPECT_TRUE(model.quickAddAlertEnabled());
    EXPECT_EQ(model.quickAddAlertMinutesBefore(), 60);

    auto shown = pane.findChildren<QCheckBox*>("calendar.settings.shown");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0]->isChecked() && shown[1]->isChecked());
    shown[1]->click();
    EXPECT_EQ(model.enabledCalendarIDs(), (QSet<QString>{"work"}));

    pane.chooseFolder = [] { return QStringLiteral("/srv/calendars"); };
    pane.findChild<QPushButton*>("calendar.settings.addFolder")->click();
    EXPECT_EQ(model.userFolders(), (QStringList{"/srv/calendars"}));
    model.setEnabled(false);
    EXPECT_EQ(switched, 1);
}

// Calendar names are the user's: an "&" in one shows as typed instead of underlining a letter.
TEST_F(CalendarViewTest, ShownCalendarsReadTheirNamesAsTyped)
{
    store().calendarList[0].title = QStringLiteral("Home & Family");
    store().calendarList[1].title = QStringLiteral("R&D && QA");
    CalendarModel model;
    CalendarSettings pane(model, true);
    const auto shown = pane.findChildren<QCheckBox*>("calendar.settings.shown");
    ASSERT_EQ(shown.size(), 2);
    QStringList read;
    for (const QCheckBox* toggle : shown) {
        EXPECT_TRUE(QKeySequence::mnemonic(toggle->text()).isEmpty())
            << toggle->text().toStdString();
        read << QString(toggle->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    }
    read.sort();
    EXPECT_EQ(read, (QStringList{"Home & Family", "R&D && QA"}));
}

namespace {

// No theme icon, as in the simulation, and a note of every symbol a view asked for.
class RecordingSymbols final : public Platform::Symbols {
public:
    QIcon themeIcon(const QString& symbol) const override
    {
        asked.insert(symbol);
        return {};
    }
    mutable QSet<QString> asked;
};

} // namespace

// The panel's icons are drawn from the shared symbol set: a name it lacks would show a
// missing-glyph square.
TEST_F(CalendarViewTest, EverySymbolThePanelShowsIsDrawnFromTheSharedSet)
{
    auto symbols = std::make_shared<RecordingSymbols>();
    Platform::Services services;
    services.symbols = symbols;
    Platform::install(services);

    store().eventList = {storeEvent("a", "Standup", at(1, 15, 14))};
    CalendarModel model;
    {
        CalendarListView view(model, berlin);
        view.resize(320, 620);
        view.show();
        view.setSelectedDate(at(1, 16, 12)); // a day without events
    }
    const CalendarEvent timed{.id = "t",
                              .title = "Review",
                              .start = at(1, 15, 14),
                              .end = at(1, 15, 15),
                              .calendarID = "work",
                              .calendarTitle = "Work",
                              .location = "Room 4",
                              .url = QUrl("https://example.org/review"),
                              .isRecurring = true};
    CalendarEvent allDay = timed;
    allDay.isAllDay = true;
    {
        MacEventDetail detail(timed, berlin);
    }
    {
        MacEventDetail detail(allDay, berlin);
    }
    for (const EventStoreAccess access : {EventStoreAccess::fullAccess, EventStoreAccess::denied}) {
        store().access = access;
        CalendarModel settingsModel;
        CalendarSettings pane(settingsModel, true);
    }
    {
        PermissionPrompt prompt;
    }

    const QStringList known = Platform::Symbols::knownSymbols();
    // What a user meets in the panel, each asked for by its view.
    const char* const shown[] = {
        "calendar",
        "chevron.right",
        "chevron.backward",
        "doc.on.doc",
        "plus.circle.fill",
        "sun.max",
        "clock",
        "repeat",
        "mappin.and.ellipse",
        "link",
        "exclamationmark.triangle",
        "checkmark.circle",
    };
    for (const char* name : shown) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(symbols->asked.contains(QString::fromLatin1(name)));
        EXPECT_TRUE(known.contains(QString::fromLatin1(name)));
    }
    for (const QString& name : symbols->asked) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(known.contains(name));
    }
}
