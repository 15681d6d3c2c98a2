#pragma once

#include "CalendarKit/CalendarEvent.h"

#include <QLabel>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>
#include <QWidget>

class QAbstractButton;

// One line of the day agenda: the calendar's dot, "All day" or the start time, the title on
// one line and a chevron. The agenda wraps it in a button that opens the event.
class EventRow : public QWidget {
    Q_OBJECT
public:
    EventRow(const CalendarKit::CalendarEvent& event, const QTimeZone& zone,
             QWidget* parent = nullptr);
    // "All day", or the start time in the locale's short form.
    static QString timeText(const CalendarKit::CalendarEvent& event, const QTimeZone& zone);
};

// The read-only details of one event in the calendar list panel: when, repeat, calendar,
// place, links and notes as plain text, each field copyable, links opened only for web, mail
// and phone addresses. "Agenda" (or Escape) goes back.
class MacEventDetail : public QWidget {
    Q_OBJECT
public:
    MacEventDetail(const CalendarKit::CalendarEvent& event, const QTimeZone& zone,
                   QWidget* parent = nullptr);
    const CalendarKit::CalendarEvent& event() const { return event_; }
    // The confirmation shown after a copy; empty when none.
    QString copiedLabel() const { return copied_->isVisible() ? copied_->text() : QString(); }
    // Only these schemes open from an event's text.
    static bool opensLink(const QUrl& url);
    // "Open <host>", or "Open Link" without a host.
    static QString linkHelp(const QUrl& url);
    void copy(const QString& text, const QString& confirmation);
    // Opens the link when its scheme is one that opens; false otherwise.
    static bool openLink(const QUrl& url);

signals:
    void backRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAbstractButton* copyButton(const QString& text, const QString& label);

    CalendarKit::CalendarEvent event_;
    QTimeZone zone_;
    QLabel* copied_;
    QTimer clearCopied_;
};
