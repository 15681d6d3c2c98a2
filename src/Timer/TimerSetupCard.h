#pragma once

#include <QAbstractSlider>
#include <QWidget>

class FloatingTimerState;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QVariantAnimation;
class TimerModel;

// One scrolling number column of the setup card (hours, minutes or seconds): the chosen value
// in the middle band with a neighbour above and below fading out. A click on a neighbour, the
// mouse wheel, and Up and Down while it has the keyboard move it by one, never past its range
// and never wrapping; the column slides to the new value with a short spring.
class TimeWheel final : public QAbstractSlider {
    Q_OBJECT
public:
    static constexpr int columnWidth = 64;
    static constexpr int columnHeight = 84;
    static constexpr int rowHeight = 28;
    static constexpr int captionHeight = 14;

    TimeWheel(const QString& label, int maximum, QWidget* parent = nullptr);

    QString label() const { return label_; }
    // The row the column is centred on while it slides (fractional between rows).
    double position() const { return position_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void sliderChange(SliderChange change) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRectF column() const;
    QString label_;
    double position_ = 0;
    QVariantAnimation* slide_ = nullptr;
    int wheelRemainder_ = 0;
};

// Where the next session is prepared: Timer or Stopwatch, the three wheels and a name for a
// countdown. While a session is shown it also offers to start the new one alongside and a
// chevron that hides the card again. It edits the shared state directly and keeps nothing.
class TimerSetupCard final : public QWidget {
    Q_OBJECT
public:
    TimerSetupCard(TimerModel& model, FloatingTimerState& state, QWidget* parent = nullptr);

    // Follows the state (mode, wheels, name, focus).
    void refresh();

    TimeWheel& hoursWheel() const { return *hours_; }
    TimeWheel& minutesWheel() const { return *minutes_; }
    TimeWheel& secondsWheel() const { return *seconds_; }
    QLineEdit& nameField() const { return *name_; }
    QAbstractButton& timerSegment() const { return *timerSegment_; }
    QAbstractButton& stopwatchSegment() const { return *stopwatchSegment_; }
    QAbstractButton& hideButton() const { return *hide_; }
    QPushButton& startAlongside() const { return *startAlongside_; }
    QLabel& stopwatchNote() const { return *stopwatchNote_; }

private:
    TimerModel& model_;
    FloatingTimerState& state_;
    QAbstractButton* timerSegment_ = nullptr;
    QAbstractButton* stopwatchSegment_ = nullptr;
    QAbstractButton* hide_ = nullptr;
    QWidget* wheels_ = nullptr;
    TimeWheel* hours_ = nullptr;
    TimeWheel* minutes_ = nullptr;
    TimeWheel* seconds_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* stopwatchNote_ = nullptr;
    QPushButton* startAlongside_ = nullptr;
};
