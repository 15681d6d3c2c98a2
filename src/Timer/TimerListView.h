#pragma once

#include "TimerKit/TimerSession.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class NewTimerSection;
class PanelHeader;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TimerModel;

// One session of the list panel: its name and live time, Pause or Resume, and Stop.
class TimerRow final : public QWidget {
    Q_OBJECT
public:
    TimerRow(TimerModel& model, const TimerKit::TimerSession& session, double now,
             QWidget* parent = nullptr);

    void show(const TimerKit::TimerSession& session, double now);
    QString timeText() const;
    QToolButton& pauseResume() const { return *pauseResume_; }
    QToolButton& stop() const { return *stop_; }
    QUuid id() const { return session_.id(); }

private:
    TimerModel& model_;
    TimerKit::TimerSession session_;
    QLabel* name_ = nullptr;
    QLabel* time_ = nullptr;
    QToolButton* pauseResume_ = nullptr;
    QToolButton* stop_ = nullptr;
};

// The timer list panel's content: every session with its live time, the new-timer section
// and a footer with Settings and Close. It redraws the rows once a second while it shows and
// a session exists; otherwise nothing runs.
class TimerListView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int sessionsMaximumHeight = 240;

    struct Hooks {
        std::function<bool()> showUsageHints;
        std::function<void()> openSettings; // closes the panel and opens the Timer page
        std::function<void()> closePanel;
    };
    TimerListView(TimerModel& model, Hooks hooks, QWidget* parent = nullptr);

    // One redraw from the current instant (the 1 s timeline runs it).
    void tick();
    void setShowUsageHints(bool on);

    bool showsEmptyState() const;
    QWidget& emptyState() const { return *empty_; }
    QLabel& emptyHint() const { return *emptyHint_; }
    QScrollArea& sessionsArea() const { return *scroll_; }
    PanelHeader& header() const { return *header_; }
    const QList<TimerRow*>& rows() const { return rows_; }
    NewTimerSection& newTimer() const { return *newTimer_; }
    QToolButton& settingsButton() const { return *settings_; }
    QToolButton& closeButton() const { return *close_; }
    const QTimer& timeline() const { return timeline_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sessionsChanged();
    void updateTimeline();

    TimerModel& model_;
    Hooks hooks_;
    QWidget* empty_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    PanelHeader* header_ = nullptr;
    QList<TimerRow*> rows_;
    NewTimerSection* newTimer_ = nullptr;
    QToolButton* settings_ = nullptr;
    QToolButton* close_ = nullptr;
    QTimer timeline_;
};
