#pragma once

#include "ShelfKit/MenuBarItemID.h"

#include <QObject>
#include <QRectF>
#include <QSet>
#include <QTimer>

#include <optional>

class OrganizerModel;

// One opening of an item whose app the allow list keeps out of the bar: the app is let back
// for a moment, its icon is awaited until two readings 0.25 s apart agree (3 s at most), the
// icon is clicked, its pop-ups are watched and the app is hidden again once the menu has been
// closed for three polls (or 5 s without a menu, 120 s at most). Each wait is one pending
// step; `step()` runs it (the timer calls it, tests may call it after moving the clock).
class AllowListOpening final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 iconWait = 3000;
    static constexpr int iconPoll = 100;
    static constexpr qint64 sameFrameAge = 600;
    static constexpr int settlePause = 250;
    static constexpr int watchPoll = 300;
    static constexpr int quietPollsToEnd = 2;
    static constexpr qint64 noMenuTimeout = 5000;
    static constexpr qint64 longestWatch = 120000;

    enum class Phase { waitingForIcon, settling, watching, finished };

    AllowListOpening(OrganizerModel& model, MenuBarItemID id);
    // Runs the first step at once.
    void start();
    // Runs the pending step now.
    void step();
    Phase phase() const { return phase_; }
    // The pause before the pending step, in milliseconds.
    int pendingDelay() const { return timer_.interval(); }
    const MenuBarItemID& itemID() const { return id_; }

private:
    void schedule(int milliseconds);
    void waitForIcon();
    void settle();
    void click(const QRectF& frame);
    void afterAction();
    void watch();
    void hideAgain();
    void finish();
    qint64 now() const;

    OrganizerModel& model_;
    MenuBarItemID id_;
    Phase phase_ = Phase::waitingForIcon;
    QTimer timer_;
    qint64 pid_ = 0;
    bool wasAllowed_ = false;
    std::optional<QRectF> before_;
    qint64 start_ = 0;
    QRectF candidate_;
    QSet<quint32> popupsBefore_;
    qint64 actionTime_ = 0;
    bool menuSeen_ = false;
    int quietPolls_ = 0;
};
