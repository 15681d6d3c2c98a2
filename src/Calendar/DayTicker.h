#pragma once

#include <QDateTime>
#include <QList>
#include <QScrollArea>
#include <QTimeZone>
#include <QWidget>

#include <functional>

// One day of the calendar list panel's strip: the narrow weekday and the day number in a
// 36 × 44 cell, filled with the highlight colour when selected, outlined when it is today.
class DayTickerCell : public QWidget {
    Q_OBJECT
public:
    DayTickerCell(QDateTime day, const QTimeZone& zone, QWidget* parent = nullptr);
    const QDateTime& day() const { return day_; }
    void setState(bool isSelected, bool isToday);
    bool isSelected() const { return selected_; }
    bool isToday() const { return today_; }
    // The day number's colour as drawn now.
    QColor numberColor() const;

signals:
    void clicked(const QDateTime& day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QDateTime day_;
    QTimeZone zone_;
    bool selected_ = false;
    bool today_ = false;
};

// The strip of 29 days from a week ago to three weeks ahead, today centred when it comes on
// screen; a click selects the start of that day.
class DayTicker : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int daysBefore = 7;
    static constexpr int daysAfter = 21;

    DayTicker(const QTimeZone& zone, QWidget* parent = nullptr);
    // Starts of days from `daysBefore` before today to `daysAfter` after, in `zone`.
    static QList<QDateTime> days(const QDateTime& now, const QTimeZone& zone);

    void setSelectedDate(const QDateTime& date);
    const QList<DayTickerCell*>& cells() const { return cells_; }
    // Rebuilds the cells for the current day and centres today.
    void rebuild();

signals:
    void dateSelected(const QDateTime& day);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void centreToday();
    void updateStates();

    QTimeZone zone_;
    QDateTime selected_;
    QList<DayTickerCell*> cells_;
};
