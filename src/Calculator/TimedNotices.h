#pragma once

// The short notices over a calculator's display ("Copied", "Tape Copied", "Not a number"):
// the newest one shows, and each one's own time ends only itself, so a newer, different
// notice outlives the timer of the one it replaced, while the same notice shown again ends
// with the first one's time. Times run on `Platform::clock()`; one single-shot timer waits for
// the next due notice and nothing runs while none is pending. Both calculator skins use it.
// Main thread only.

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class TimedNotices final : public QObject {
    Q_OBJECT
public:
    explicit TimedNotices(QObject* parent = nullptr);

    void show(const QString& message, int milliseconds);
    // Takes down every notice whose time ran out (the timer calls it).
    void expire();
    // The notice now shown, none when nothing is.
    const std::optional<QString>& current() const { return current_; }
    bool isWaiting() const { return timer_.isActive(); }

signals:
    void changed();

private:
    void arm();
    struct Pending {
        QString message;
        qint64 dueAt;
    };
    std::optional<QString> current_;
    QList<Pending> pending_;
    QTimer timer_;
};
