#include "Platform/NestedWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QTimer>

#include <optional>
#include <utility>

namespace Platform {

namespace {

struct Waits {
    QList<NestedWait*> running;
    bool quitting = false;
    std::function<void()> pendingQuit;
};

Waits& waits()
{
    static Waits state;
    return state;
}

// The quit that waited for the waits, on the next turn of the loop outside them: the handler
// that waited returns to the toolkit first, which finishes its event before any window closes.
void releaseQuit()
{
    auto& state = waits();
    if (!state.running.isEmpty() || !state.pendingQuit)
        return;
    auto quit = std::exchange(state.pendingQuit, {});
    if (auto* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, std::move(quit));
    else
        quit();
}

} // namespace

NestedWait::NestedWait() = default;

NestedWait::~NestedWait()
{
    waits().running.removeAll(this);
    releaseQuit();
}

void NestedWait::finish()
{
    if (std::exchange(finished_, true))
        return;
    if (loop_)
        loop_->exit(int(Outcome::finished));
}

void NestedWait::end(Outcome outcome)
{
    if (loop_)
        loop_->exit(int(outcome));
}

NestedWait::Outcome NestedWait::run(std::chrono::milliseconds bound)
{
    if (finished_)
        return Outcome::finished;
    auto& state = waits();
    if (state.quitting || std::exchange(ran_, true))
        return Outcome::quitting;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, [&loop] { loop.exit(int(Outcome::timedOut)); });
    limit.start(bound);
    loop_ = &loop;
    state.running.append(this);
    // A quit that ends every loop at once (the toolkit's own, when the X server goes) makes
    // exec return 0 here, or -1 when the loops were ended before this one began.
    const int code = loop.exec();
    loop_ = nullptr;
    state.running.removeAll(this);
    std::optional<Outcome> outcome;
    if (code == int(Outcome::finished) && finished_)
        outcome = Outcome::finished;
    else if (code == int(Outcome::timedOut) && !finished_)
        outcome = Outcome::timedOut;
    else if (code == int(Outcome::quitting) || state.quitting)
        outcome = Outcome::quitting;
    else if (finished_)
        outcome = Outcome::finished;
    else {
        state.quitting = true;
        outcome = Outcome::quitting;
    }
    releaseQuit();
    return *outcome;
}

bool NestedWait::isQuitting()
{
    return waits().quitting;
}

int NestedWait::running()
{
    return int(waits().running.size());
}

void NestedWait::forgetQuitForTesting()
{
    auto& state = waits();
    state.quitting = false;
    state.pendingQuit = {};
}

void NestedWait::quitAfterWaits(std::function<void()> quit)
{
    auto& state = waits();
    if (state.running.isEmpty()) {
        quit();
        return;
    }
    state.quitting = true;
    if (!state.pendingQuit)
        state.pendingQuit = std::move(quit);
    for (NestedWait* wait : std::as_const(state.running))
        wait->end(Outcome::quitting);
}

} // namespace Platform
