#pragma once

// A view's rebuild run on a later turn of the event loop, once however often it was asked for
// before then. The lists of the clipboard and of Kavo List rebuild their rows when the model
// changes, and a row's own click can change it: the rows must never be deleted under the row
// that is still handling the click. Main thread only.

#include <QObject>
#include <QTimer>

#include <functional>

class DeferredRebuild {
public:
    DeferredRebuild(QObject& owner, std::function<void()> rebuild)
        : owner_(owner), rebuild_(std::move(rebuild))
    {}

    void request()
    {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, &owner_, [this] {
            pending_ = false;
            rebuild_();
        });
    }

private:
    QObject& owner_;
    std::function<void()> rebuild_;
    bool pending_ = false;
};
