#pragma once

#include "Platform/StatusBar.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QSocketNotifier;

namespace Platform::linux_backend {

// Listens to the mouse-button presses and releases of the whole X display through the RECORD
// extension, asking the server for button events only, so no key event ever reaches this
// process.
// Runs on the main thread: its data connection is read through a socket notifier. It sees
// our own windows' presses too. Started and stopped by the status bar as monitors come and go.
class XRecordMouseMonitor final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(Platform::MouseButton)>;
    explicit XRecordMouseMonitor(Handler handler, Handler releaseHandler = {});
    ~XRecordMouseMonitor() override;

    // False when there is no X display or it has no RECORD extension; nothing runs then.
    bool start();
    void stop();
    bool isRunning() const { return recording_; }
    // Makes the connections and the context without recording yet; false as for `start`.
    bool prepare() { return context_ != 0 || open(); }

private:
    bool open();
    void close();
    void readReplies();
    static void intercept(char* closure, void* data);

    Handler handler_;
    Handler releaseHandler_;
    void* control_ = nullptr; // Display*
    void* data_ = nullptr;    // Display*
    unsigned long context_ = 0;
    bool recording_ = false;
    // Enablings whose first reply has not been read: what comes before it is an earlier
    // recording's.
    int startsAwaited_ = 0;
    QPointer<QSocketNotifier> notifier_;
    struct Received {
        Platform::MouseButton button;
        bool pressed;
    };
    std::vector<Received> received_;
};

} // namespace Platform::linux_backend
