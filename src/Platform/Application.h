#pragma once

#include <QObject>
#include <QStringList>

namespace Platform {

// The application object: its activation policy, activation, reopen and quit.
// On Linux a second launch of the same identity reaches the running instance over a local
// socket; the running one emits `reopenRequested` with the second launch's arguments and the
// second process exits 0. Launches that start together take turns, so exactly one of them
// becomes the instance.
class Application : public QObject {
    Q_OBJECT
public:
    // Accessory: no taskbar presence of its own; regular: an ordinary app.
    enum class ActivationPolicy { regular, accessory };

    using QObject::QObject;
    ~Application() override = default;

    virtual ActivationPolicy activationPolicy() const = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    // Brings the app's windows to the front.
    virtual void activate() = 0;
    virtual int activationCount() const = 0;

    // Second-launch handling: true when an instance of this identity already runs and has been
    // told to reopen; the caller then exits 0. False makes this process the instance: it must
    // call `listenForReopen` next, and launches after it wait until it did.
    virtual bool handOffToRunningInstance() = 0;
    // Starts answering later launches of this identity. False when another instance answers
    // there already (the caller hands over to it) or the socket cannot be made.
    virtual bool listenForReopen() = 0;

    virtual void quit() = 0;
    // Whether a running instance of another identity answers on its reopen socket (asks it
    // nothing). The simulation answers false.
    virtual bool isInstanceRunning(const QString& bundleIdentifier) const
    {
        Q_UNUSED(bundleIdentifier);
        return false;
    }
    // From now on a termination request (SIGTERM, SIGINT, SIGHUP: a logout, `kill`, Ctrl-C)
    // quits through `quit()`, so the app's own quit steps run. Needs the application object.
    virtual void quitOnTerminationSignals() {}

signals:
    // The arguments of the launch that asked, without the program's name.
    void reopenRequested(const QStringList& arguments);
    void aboutToQuit();
};

} // namespace Platform
