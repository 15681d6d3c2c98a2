#include "Shelf/AllowListOpening.h"

#include "AppSupport/RunKinds.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Platform/MenuBarItems.h"
#include "Platform/Platform.h"
#include "Shelf/OrganizerModel.h"

namespace {
void moveLog(const QString& message)
{
    Platform::log().info(QStringLiteral("move"), message);
}

QString seconds(qint64 milliseconds)
{
    return QString::number(double(milliseconds) / 1000.0, 'f', 6);
}
} // namespace

AllowListOpening::AllowListOpening(OrganizerModel& model, MenuBarItemID id)
    : model_(model), id_(std::move(id))
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &AllowListOpening::step);
}

qint64 AllowListOpening::now() const
{
    return Platform::clock().monotonicMilliseconds();
}

void AllowListOpening::schedule(int milliseconds)
{
    timer_.start(milliseconds);
}

void AllowListOpening::start()
{
    const auto running = model_.scanner_.runningApps();
    const auto app = running.constFind(id_.bundleID);
    if (app == running.constEnd()) {
        moveLog(QStringLiteral("open-through-allow-list skipped: %1 isn't running")
                    .arg(ShelfText::escaped(id_.bundleID)));
        finish();
        return;
    }
    pid_ = app->pid;
    wasAllowed_ = model_.interactionAllowed_.contains(id_.bundleID);
    before_ = model_.scanner_.currentFrame(id_, pid_);
    if (!wasAllowed_) {
        model_.interactionAllowed_.insert(id_.bundleID);
        model_.applyMenuBarAllowList();
    }
    start_ = now();
    phase_ = Phase::waitingForIcon;
    waitForIcon();
}

void AllowListOpening::step()
{
    timer_.stop();
    switch (phase_) {
    case Phase::waitingForIcon:
        waitForIcon();
        break;
    case Phase::settling:
        settle();
        break;
    case Phase::watching:
        watch();
        break;
    case Phase::finished:
        break;
    }
}

void AllowListOpening::waitForIcon()
{
    if (now() - start_ >= iconWait) {
        popupsBefore_ = Platform::menuBarItems().popupWindows(pid_);
        const bool pressed = model_.scanner_.press(id_, pid_);
        moveLog(pressed ? QStringLiteral("open-through-allow-list: icon never appeared on "
                                         "screen, AXPress sent instead, %1")
                              .arg(ShelfText::escaped(id_.bundleID))
                        : QStringLiteral("open-through-allow-list: icon never appeared on "
                                         "screen and AXPress failed, %1")
                              .arg(ShelfText::escaped(id_.bundleID)));
        afterAction();
        return;
    }
    const auto frame = model_.scanner_.currentFrame(id_, pid_);
    if (frame && OrganizerModel::isOnScreen(*frame) &&
        (wasAllowed_ || !before_ || *frame != *before_ || now() - start_ > sameFrameAge)) {
        candidate_ = *frame;
        phase_ = Phase::settling;
        schedule(settlePause);
        return;
    }
    schedule(iconPoll);
}

void AllowListOpening::settle()
{
    const auto frame = model_.scanner_.currentFrame(id_, pid_);
    if (frame && *frame == candidate_) {
        click(candidate_);
        return;
    }
    phase_ = Phase::waitingForIcon;
    schedule(iconPoll);
}

void AllowListOpening::click(const QRectF& frame)
{
    popupsBefore_ = Platform::menuBarItems().popupWindows(pid_);
    moveLog(QStringLiteral("open-through-allow-list: clicking %1 at %2 after %3s (before: %4)")
                .arg(ShelfText::escaped(id_.bundleID), frameText(frame), seconds(now() - start_),
                     before_ ? frameText(*before_) : QStringLiteral("none")));
    if (const auto handle = model_.scanner_.handle(id_, pid_))
        Platform::menuBarItems().activate(*handle, frame.center().toPoint());
    afterAction();
}

void AllowListOpening::afterAction()
{
    if (wasAllowed_) {
        finish();
        return;
    }
    actionTime_ = now();
    menuSeen_ = false;
    quietPolls_ = 0;
    phase_ = Phase::watching;
    schedule(watchPoll);
}

void AllowListOpening::watch()
{
    const QSet<quint32> fresh = Platform::menuBarItems().popupWindows(pid_) - popupsBefore_;
    if (!fresh.isEmpty()) {
        menuSeen_ = true;
        quietPolls_ = 0;
    } else {
        ++quietPolls_;
        if ((menuSeen_ && quietPolls_ > quietPollsToEnd) ||
            (!menuSeen_ && now() - actionTime_ > noMenuTimeout)) {
            hideAgain();
            return;
        }
    }
    if (now() - actionTime_ >= longestWatch) {
        hideAgain();
        return;
    }
    schedule(watchPoll);
}

void AllowListOpening::hideAgain()
{
    moveLog(QStringLiteral("open-through-allow-list: hiding %1 again (menu/popover seen: %2, "
                           "after %3s)")
                .arg(ShelfText::escaped(id_.bundleID),
                     menuSeen_ ? QStringLiteral("true") : QStringLiteral("false"),
                     seconds(now() - actionTime_)));
    model_.interactionAllowed_.remove(id_.bundleID);
    model_.applyMenuBarAllowList();
    finish();
}

void AllowListOpening::finish()
{
    phase_ = Phase::finished;
    timer_.stop();
    model_.openingFinished(this);
}
