// A stand-in for the desktop's screen saver on the session bus, for the runner's pause: it
// serves org.freedesktop.ScreenSaver at /ScreenSaver, answers GetActive with its state and
// announces ActiveChanged when a line "lock" or "unlock" arrives on its standard input.
//   e2e-fake-screensaver [--locked]
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

class ScreenSaver final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    bool active = false;

public slots:
    bool GetActive() const { return active; }
    uint Inhibit(const QString&, const QString&) { return 1; }
    void UnInhibit(uint) {}

public:
    void set(bool on)
    {
        active = on;
        auto signal = QDBusMessage::createSignal(QStringLiteral("/ScreenSaver"),
                                                 QStringLiteral("org.freedesktop.ScreenSaver"),
                                                 QStringLiteral("ActiveChanged"));
        signal << on;
        QDBusConnection::sessionBus().send(signal);
        std::printf("%s\n", on ? "locked" : "unlocked");
        std::fflush(stdout);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ScreenSaver saver;
    saver.active = app.arguments().contains(QStringLiteral("--locked"));
    auto bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/ScreenSaver"), &saver,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&saver, &input] {
        char line[64] = {};
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        const QByteArray text = QByteArray(line, int(n)).trimmed();
        if (text.endsWith("unlock"))
            saver.set(false);
        else if (text.endsWith("lock"))
            saver.set(true);
    });
    return app.exec();
}

#include "FakeScreenSaver.moc"
