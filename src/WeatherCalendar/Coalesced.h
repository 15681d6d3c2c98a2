#pragma once

#include <QObject>

#include <functional>

// Runs `work` once on the next turn of the event loop however often it is asked for: the views
// refresh once after a burst of state changes. While a mouse button is held it waits for the
// release: a rebuild between a press and its release would replace the button under the
// pointer and lose the click.
class Coalesced final : public QObject {
    Q_OBJECT
public:
    Coalesced(QObject* owner, std::function<void()> work);
    void request();
    void flush();
    bool isPending() const { return pending_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runUnlessPressed();

    std::function<void()> work_;
    bool pending_ = false;
    bool waitingForRelease_ = false;
};
