#pragma once

#include "CalendarKit/CalendarEvent.h"

#include <QList>
#include <QWidget>

#include <functional>

class CalendarModel;
class QVBoxLayout;

// The calendar's sections of the settings window: the module switch (not on the combined
// Weather & Calendar page), the state of calendar access, the folders the calendars are read
// from, the defaults for new events (combined page only) and the calendars shown. Every
// control reads and writes the model; the pane rebuilds when the model changes.
class CalendarSettings : public QWidget {
    Q_OBJECT
public:
    CalendarSettings(CalendarModel& model, bool combined, QWidget* parent = nullptr);

    // Run after the module switch changed (the app puts the menu-bar icons in step).
    std::function<void()> moduleSwitchChanged;
    // The titles of the sections shown now, in order.
    QStringList sectionTitles() const;
    // Asks for a folder to add; the app's file dialog by default (tests replace it).
    std::function<QString()> chooseFolder;

private:
    // Builds the sections afresh from the model.
    void rebuild();
    void clearSections();
    QVBoxLayout* addSection(const QString& title);
    void addModuleSection();
    void addAccessSection();
    void addFoldersSection();
    void addNewEventCalendarRow(QVBoxLayout* rows,
                                const QList<CalendarKit::CalendarSource>& writable);
    void addNewEventAlertRow(QVBoxLayout* rows);
    void addShownSection();

    CalendarModel& model_;
    bool combined_;
    QVBoxLayout* sections_;
    bool lastEnabled_;
};
