#include "PanelFixture.h"

#include "WeatherCalendar/EventDraft.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/EventEditorView.h"
#include "WeatherCalendar/PanelCalendar.h"

#include "Floating/Look/Color.h"
#include "Floating/Panels/AppearancePalette.h"
#include "Floating/Panels/ControlStyle.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPushButton>
#include <QStyle>

using CalendarKit::CalendarEvent;

namespace {
CalendarEventDetails writable(bool canWrite, std::optional<int> alert = std::nullopt)
{
    CalendarEventDetails details;
    details.alertMinutesBefore = alert;
    details.calendarWritable = canWrite;
    return details;
}

class DraftTest : public PanelFixture {
protected:
    EventDraft timedDraft(const QTimeZone& zone) const
    {
        const QDateTime start = at(QDate(2026, 3, 10), 9, 0, zone);
        return EventDraft(start, start.addSecs(3600), zone, std::nullopt, std::nullopt);
    }
};
} // namespace

TEST_F(DraftTest, TitleAndTimesDecideWhetherItSaves)
{
    EventDraft draft = timedDraft(newYork);
    EXPECT_FALSE(draft.canSave());
    draft.setTitle(QStringLiteral(" \t "));
    EXPECT_FALSE(draft.canSave());
    draft.setTitle(QStringLiteral("  Lunch \t"));
    EXPECT_TRUE(draft.canSave());
    EXPECT_EQ(draft.event().title, QStringLiteral("Lunch"));
    draft.setTitle(QStringLiteral("\nLunch"));
    EXPECT_EQ(draft.event().title, QStringLiteral("\nLunch")); // line breaks stay
    draft.setEnd(draft.start());
    EXPECT_FALSE(draft.canSave());
    draft.setAllDay(true);
    EXPECT_TRUE(draft.canSave());
    const NewCalendarEvent stored = draft.event();
    EXPECT_EQ(stored.start, PanelCalendar::dayStart(QDate(2026, 3, 10), newYork));
    EXPECT_EQ(stored.end, PanelCalendar::dayStart(QDate(2026, 3, 11), newYork));
    EXPECT_EQ(stored.location, QString()); // empty, not absent
    EXPECT_EQ(stored.notes, QString());
}

TEST_F(DraftTest, MovingTheStartKeepsTheLength)
{
    EventDraft draft = timedDraft(newYork);
    const QDateTime end = draft.end();
    draft.setStart(draft.start().addSecs(3600));
    EXPECT_EQ(draft.end(), end.addSecs(3600));
    draft.setEnd(end.addSecs(7200));
    EXPECT_EQ(draft.start(), end);
}

TEST_F(DraftTest, AllDayDatesSurviveAZoneAheadOfTheComputer)
{
    // Shown in Tokyo, stored as New York's own calendar days.
    const QDateTime tenth = PanelCalendar::dayStart(QDate(2026, 3, 10), tokyo);
    EventDraft draft(tenth, tenth, tokyo, std::nullopt, std::nullopt);
    draft.setAllDay(true);
    draft.setTitle(QStringLiteral("Trip"));
    const NewCalendarEvent stored = draft.event();
    EXPECT_EQ(stored.start, PanelCalendar::dayStart(QDate(2026, 3, 10), newYork));
    EXPECT_EQ(stored.end, PanelCalendar::dayStart(QDate(2026, 3, 11), newYork));

    const CalendarEvent event{
        .id = "trip", .title = "Trip", .start = stored.start, .end = stored.end, .isAllDay = true};
    const EventDraft back(event, writable(true), tokyo);
    EXPECT_EQ(back.start(), tenth);
    EXPECT_EQ(back.end(), tenth);

    const CalendarEvent threeDays{.id = "long",
                                  .start = PanelCalendar::dayStart(QDate(2026, 3, 10), newYork),
                                  .end = PanelCalendar::dayStart(QDate(2026, 3, 13), newYork),
                                  .isAllDay = true};
    const EventDraft loaded(threeDays, writable(true), newYork);
    EXPECT_EQ(loaded.end(), PanelCalendar::dayStart(QDate(2026, 3, 12), newYork));
}

TEST_F(DraftTest, EditedDraftsKnowTheirAlertAndWhetherTheyMayChange)
{
    EventDraft fresh = timedDraft(newYork);
    EXPECT_TRUE(fresh.alertChanged());
    EXPECT_FALSE(fresh.canDelete());

    const CalendarEvent event{.id = "e",
                              .title = "Review",
                              .start = at(QDate(2026, 3, 10), 9, 0, newYork),
                              .end = at(QDate(2026, 3, 10), 10, 0, newYork),
                              .calendarID = "work"};
    EventDraft none(event, writable(true), newYork);
    EXPECT_FALSE(none.alertChanged());
    none.setAlert(10);
    EXPECT_TRUE(none.alertChanged());
    EXPECT_TRUE(none.canDelete());
    EXPECT_EQ(none.calendarID(), QStringLiteral("work"));

    EventDraft twenty(event, writable(true, 20), newYork);
    EXPECT_FALSE(twenty.alertChanged());
    EXPECT_EQ(EventEditorView::alertChoices(twenty).size(), 11);
    EXPECT_EQ(EventEditorView::alertChoices(twenty).last().label,
              QStringLiteral("20 minutes before"));
    EventDraft fifteen(event, writable(true, 15), newYork);
    EXPECT_EQ(EventEditorView::alertChoices(fifteen).size(), 10);

    EventDraft readOnly(event, writable(false), newYork);
    EXPECT_FALSE(readOnly.canSave());
    EXPECT_FALSE(readOnly.canDelete());
    EXPECT_EQ(EventEditorView::headerText(readOnly), QStringLiteral("Event"));
    EXPECT_EQ(EventEditorView::headerText(none), QStringLiteral("Edit Event"));
    EXPECT_EQ(EventEditorView::headerText(fresh), QStringLiteral("New Event"));
    EXPECT_TRUE(EventEditorView::zoneText(EventDraft(event.start, event.end,
                                                     QTimeZone("America/Argentina/Buenos_Aires"),
                                                     std::nullopt, std::nullopt))
                    .startsWith(QStringLiteral("Times in Buenos Aires (GMT\u22123)")));
}

TEST_F(DraftTest, WallClockReadBackInTheDraftZone)
{
    // A skipped time becomes the time after the jump, a repeated one the first of the two.
    const QDateTime skipped =
        PanelCalendar::fromWallClock(QDate(2026, 3, 8), QTime(2, 30), newYork);
    EXPECT_EQ(skipped, at(QDate(2026, 3, 8), 3, 30, newYork));
    const QDateTime repeated =
        PanelCalendar::fromWallClock(QDate(2026, 11, 1), QTime(1, 30), newYork);
    EXPECT_EQ(repeated.toUTC(), QDateTime(QDate(2026, 11, 1), QTime(5, 30), Qt::UTC));
    EXPECT_EQ(PanelCalendar::fromWallClock(QDate(2026, 3, 5), QTime(9, 0), tokyo),
              at(QDate(2026, 3, 5), 9, 0, tokyo));
}

namespace {
class EditorTest : public PanelFixture {
protected:
    void TearDown() override
    {
        EventEditor::shared().resetForTesting();
        PanelFixture::TearDown();
    }
};
} // namespace

TEST_F(EditorTest, NewEventsStartAtTheNextFullHourOrNine)
{
    CalendarModel model;
    fill(model, {});
    model.setQuickAddCalendarID(std::nullopt);
    model.setQuickAddAlertEnabled(false);
    auto& editor = EventEditor::shared();
    struct Case {
        const char* name;
        QDateTime now;
        QDateTime day;
        std::optional<QDateTime> hour;
        QDateTime expected;
    };
    const QDate today(2026, 3, 5);
    const Case cases[] = {
        {"10:20 today", at(today, 10, 20, newYork), at(today, 0, 0, newYork), std::nullopt,
         at(today, 11, 0, newYork)},
        {"10:00 today", at(today, 10, 0, newYork), at(today, 15, 0, newYork), std::nullopt,
         at(today, 11, 0, newYork)},
        {"another day", at(today, 10, 20, newYork), at(QDate(2026, 3, 9), 0, 0, newYork),
         std::nullopt, at(QDate(2026, 3, 9), 9, 0, newYork)},
        {"an hour slot", at(today, 10, 20, newYork), at(today, 0, 0, newYork),
         at(today, 14, 0, newYork), at(today, 14, 0, newYork)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setNow(c.now);
        editor.open(c.day, c.hour, newYork, model);
        ASSERT_TRUE(editor.isOpen());
        ASSERT_TRUE(editor.draft());
        EXPECT_EQ(editor.draft()->start(), c.expected);
        EXPECT_EQ(editor.draft()->end(), c.expected.addSecs(3600));
        EXPECT_EQ(editor.draft()->calendarID(), QStringLiteral("work"));
        EXPECT_EQ(editor.draft()->alert(), std::nullopt);
    }
    model.setQuickAddAlertEnabled(true);
    model.setQuickAddAlertMinutesBefore(15);
    model.setQuickAddCalendarID(QStringLiteral("home"));
    editor.open(at(today, 0, 0, newYork), std::nullopt, newYork, model);
    EXPECT_EQ(editor.draft()->alert(), 15);
    EXPECT_EQ(editor.draft()->calendarID(), QStringLiteral("home"));
}

TEST_F(EditorTest, SavingCreatesAndClosesAFailureKeepsTheDraft)
{
    CalendarModel model;
    fill(model, {});
    model.setQuickAddCalendarID(std::nullopt);
    auto& editor = EventEditor::shared();
    editor.open(at(QDate(2026, 3, 5), 0, 0, newYork), std::nullopt, newYork, model);
    editor.save(model); // no title: nothing happens
    EXPECT_TRUE(editor.isOpen());
    editor.draft()->setTitle(QStringLiteral("Dentist"));
    editor.save(model);
    EXPECT_FALSE(editor.isOpen());
    EXPECT_FALSE(editor.draft());
    const auto listed = model.events(at(QDate(2026, 3, 5), 12, 0, newYork), newYork);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().title, QStringLiteral("Dentist"));

    // A read-only calendar refuses the change: the editor stays with the message.
    model.setEventsForTesting(
        listed, {{.id = "work", .name = "Work", .allowsContentModifications = false}}, {});
    const CalendarEvent event =
        model.events(at(QDate(2026, 3, 5), 12, 0, newYork), newYork).first();
    auto draft = std::make_unique<EventDraft>(event, writable(true), newYork);
    draft->setTitle(QStringLiteral("Moved"));
    editor.present(std::move(draft), model);
    editor.save(model);
    EXPECT_TRUE(editor.isOpen());
    ASSERT_TRUE(editor.draft());
    EXPECT_EQ(editor.draft()->error(), QStringLiteral("This calendar is read-only."));
    EXPECT_EQ(editor.draft()->title(), QStringLiteral("Moved"));
    editor.draft()->setConfirmingDelete(true);
    editor.remove(model, false);
    EXPECT_TRUE(editor.isOpen());
    EXPECT_FALSE(editor.draft()->confirmingDelete());
}

TEST_F(EditorTest, DeletingTheSelectedEventClearsTheSelection)
{
    CalendarModel model;
    const CalendarEvent a{.id = "a",
                          .title = "A",
                          .start = at(QDate(2026, 3, 5), 9, 0, newYork),
                          .end = at(QDate(2026, 3, 5), 10, 0, newYork),
                          .calendarID = "work"};
    const CalendarEvent b{.id = "b",
                          .title = "B",
                          .start = at(QDate(2026, 3, 5), 11, 0, newYork),
                          .end = at(QDate(2026, 3, 5), 12, 0, newYork),
                          .calendarID = "work"};
    fill(model, {a, b});
    auto& state = WeatherCalendarState::shared();
    state.resetForTesting();
    state.setCityZone(newYork);
    // Return on the selected event of the day opens the editor on it.
    state.setSelectedEventID(QStringLiteral("b"));
    EXPECT_TRUE(state.handleKey(36, model));
    ASSERT_TRUE(EventEditor::shared().draft());
    ASSERT_TRUE(EventEditor::shared().draft()->editing());
    EXPECT_EQ(EventEditor::shared().draft()->editing()->event.id, QStringLiteral("b"));
    EventEditor::shared().remove(model, false);
    EXPECT_FALSE(EventEditor::shared().isOpen());
    EXPECT_FALSE(state.selectedEventID());

    WeatherCalendarState::edit(a, model);
    state.setSelectedEventID(QStringLiteral("other"));
    EventEditor::shared().remove(model, false);
    EXPECT_EQ(state.selectedEventID(), QStringLiteral("other"));
    EXPECT_TRUE(model.events(at(QDate(2026, 3, 5), 12, 0, newYork), newYork).isEmpty());
}

TEST_F(EditorTest, PlacedOnThePanelAndInsideTheScreen)
{
    const Platform::ScreenRect bounds{0, 0, 1440, 875};
    struct Case {
        Platform::ScreenRect anchor;
        double x;
        double y;
    };
    const Case cases[] = {{{400, 300, 600, 300}, 520, 250},
                          {{0, 0, 100, 100}, 8, 8},
                          {{1400, 800, 100, 100}, 1440 - 360 - 8, 875 - 400 - 8}};
    for (const auto& c : cases) {
        const auto frame = EventEditor::placement(c.anchor, bounds, QSizeF(360, 400));
        EXPECT_DOUBLE_EQ(frame.x, c.x);
        EXPECT_DOUBLE_EQ(frame.y, c.y);
    }
}

TEST_F(EditorTest, EscapeEndsTheDeleteConfirmationBeforeItClosesTheEditor)
{
    CalendarModel model;
    const CalendarEvent event{.id = "a",
                              .title = "A",
                              .start = at(QDate(2026, 3, 5), 9, 0, newYork),
                              .end = at(QDate(2026, 3, 5), 10, 0, newYork),
                              .calendarID = "work"};
    fill(model, {event});
    WeatherCalendarState::edit(event, model);
    auto& editor = EventEditor::shared();
    ASSERT_TRUE(editor.isOpen());
    editor.draft()->setConfirmingDelete(true);
    editor.panel()->cancelOperation();
    EXPECT_TRUE(editor.isOpen());
    EXPECT_FALSE(editor.draft()->confirmingDelete());
    editor.panel()->cancelOperation();
    EXPECT_FALSE(editor.isOpen());
    EXPECT_EQ(model.events(event.start, newYork).size(), 1);
}

// "Delete Event" is red words on the button's face, read by a user in the light and the dark:
// 4.5:1 or more against the face in both, as the button paints them.
TEST_F(EditorTest, DeleteEventReadsOnItsButtonInBothLooks)
{
    CalendarModel model;
    fill(model, {});
    const QTimeZone zone = newYork;
    const CalendarEvent event{.id = "e",
                              .title = "Review",
                              .start = at(QDate(2026, 3, 10), 9, 0, zone),
                              .end = at(QDate(2026, 3, 10), 10, 0, zone),
                              .calendarID = "work"};
    EventDraft draft(event, writable(true), zone);
    ASSERT_TRUE(draft.canDelete());
    const QPalette before = QApplication::palette();
    // The app's own style, which paints a button's face in one colour.
    const QString style = QApplication::style()->name();
    QApplication::setStyle(new FloatingStyle::ControlStyle);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(FloatingStyle::palette(dark));
        EventEditorView view(draft, model);
        view.resize(view.sizeHint());
        QPushButton* button = nullptr;
        for (auto* candidate : view.findChildren<QPushButton*>())
            if (candidate->text() == QStringLiteral("Delete Event"))
                button = candidate;
        ASSERT_NE(button, nullptr);
        const QImage image = button->grab().toImage();
        // The face is the button's most common colour; the words are the red pixel that
        // stands out most from it.
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        QRgb common = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(common))
                common = it.key();
        const QColor face = QColor::fromRgb(common);
        double most = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor pixel = image.pixelColor(x, y);
                    pixel.red() > pixel.green() + 40) // the red words, not the frame
                    most = std::max(most, Color::contrast(pixel, face));
        EXPECT_GE(most, 4.5) << qPrintable(face.name());
    }
    QApplication::setPalette(before);
    QApplication::setStyle(style);
}
