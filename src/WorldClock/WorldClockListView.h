#pragma once

#include "WorldClock/WorldClockRow.h"
#include "WorldClockKit/WorldClockZone.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

class PanelHeader;
class QLabel;
class QToolButton;
class QVBoxLayout;
class WorldClockModel;

// The world clock's list panel content: every shown city as a row with its time under the
// "World Clock" header (scrolling when they are many), or "No Clocks" with, while usage hints
// are on, how to add one; and a footer with the settings and close buttons. It follows the
// model and redraws at each minute boundary while shown (a single-shot timer re-armed from
// the platform clock, so nothing runs while the panel is hidden).
class WorldClockListView final : public QWidget {
    Q_OBJECT
public:
    // `Footer`: the settings button (hides the panel, opens the World Clock settings page
    // unplaced) and the close button (hides the panel).
    class Footer final : public QWidget {
    public:
        explicit Footer(QWidget* parent = nullptr);
        QToolButton* settingsButton() const { return settings_; }
        QToolButton* closeButton() const { return close_; }
        static void openSettingsEverywhere();

    private:
        QToolButton* settings_;
        QToolButton* close_;
    };

    explicit WorldClockListView(WorldClockModel& model, QWidget* parent = nullptr);

    void setShowUsageHints(bool on);
    bool showUsageHints() const { return showUsageHints_; }

    const QList<WorldClockRow*>& rows() const { return rows_; }
    PanelHeader* header() const { return header_; }
    bool isEmptyState() const { return emptyState_ != nullptr; }
    // The empty state's description; null while hints are off or there are clocks.
    QLabel* emptyDescription() const { return emptyDescription_; }
    Footer* footer() const { return footer_; }
    // Says that the clocks as shown wait to be written; hidden while nothing waits.
    QLabel* unsavedLabel() const { return unsaved_; }

    const QTimer& minuteTimer() const { return minuteTimer_; }
    void tick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void armMinuteTimer();

    WorldClockModel& model_;
    bool showUsageHints_ = true;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    PanelHeader* header_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QLabel* emptyDescription_ = nullptr;
    QList<WorldClockRow*> rows_;
    Footer* footer_;
    QLabel* unsaved_ = nullptr;
    QTimer minuteTimer_;
};
