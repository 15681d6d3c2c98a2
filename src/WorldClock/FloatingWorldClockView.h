#pragma once

#include "WorldClock/ClockMetrics.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class ClockItem;
class FloatingCollectionLayout;
class WorldClockModel;

// The world clock's floating tool: up to eight analog clocks along the screen edge the
// framework anchors it to, scaled to the room it has, with the position, settings and close
// controls beside them; "No Clocks" when the list is empty. It reads the model and the host's
// collection layout and redraws on their changes and, while shown, at each minute boundary
// (a single-shot timer re-armed from the platform clock, so nothing runs while it is hidden).
class FloatingWorldClockView final : public QWidget {
    Q_OBJECT
public:
    FloatingWorldClockView(WorldClockModel& model, FloatingCollectionLayout& layout,
                           QWidget* parent = nullptr);

    const QList<ClockItem*>& clocks() const { return clocks_; }
    bool isEmptyCard() const { return emptyCard_ != nullptr; }
    ClockLayout currentLayout() const { return layout_; }
    // The minute refresh; armed only while the view is shown.
    const QTimer& minuteTimer() const { return minuteTimer_; }
    void tick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void armMinuteTimer();
    void writeDiagnostics() const;

    WorldClockModel& model_;
    QPointer<FloatingCollectionLayout> collection_;
    ClockLayout layout_;
    QList<ClockItem*> clocks_;
    QWidget* emptyCard_ = nullptr;
    QWidget* body_ = nullptr;
    QTimer minuteTimer_;
};
