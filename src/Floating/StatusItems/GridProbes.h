#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>

class QWidget;

// Layout probes: chosen widgets report where they sit in their window, so that a screenshot
// can come with a machine-readable description of its layout ("-layout.json" beside the
// picture). A widget opts in with `GridProbeModifier::apply`; while probing is enabled the
// registry holds the current frame of every probe and writes them on request. Probing is off
// in normal runs and then costs nothing. Main thread only.
class GridProbes final : public QObject {
    Q_OBJECT
public:
    enum class Kind { area, probe };

    struct Probe {
        Kind kind = Kind::area;
        QString name;
        QString area;
        std::optional<QString> edge;
        double inset = 0;
        // The frame in the window's content, y growing downwards.
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;

        QJsonObject toJson() const;
        // Every key but "edge" is required.
        static std::optional<Probe> fromJson(const QJsonObject& object);
        friend bool operator==(const Probe&, const Probe&) = default;
    };

    static GridProbes& shared();

    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(const QString& raw);
    // "<kind>:<name>".
    static QString key(Kind kind, const QString& name);

    // True when the environment holds "APP_SNAPSHOT" (any value, empty too) or "APP_GRID" is
    // "1". Read once, on first use.
    static bool enabled();
    // Reads the environment again at the next use of `enabled()`.
    static void resetEnabledForTesting();

    const QHash<QString, Probe>& probes() const { return probes_; }
    // Stores the probe under its key; the caller becomes the key's owner.
    void update(const Probe& probe, const QUuid& owner);
    // Removes the key's probe, but only for its current owner.
    void remove(Kind kind, const QString& name, const QUuid& owner);
    void clearForTesting();

    // Writes every probe, sorted by area, then y, then x, with the window size, as
    // pretty-printed JSON with sorted keys. A failure writes nothing and says nothing.
    void write(const QString& path, QSizeF window) const;
    // The document `write` writes.
    QByteArray document(QSizeF window) const;

    // Where the layout of a screenshot goes: a trailing ".png" becomes "-layout.json", and a
    // path without one gets "-layout.json" added, so folders named like pictures stay as
    // they are and the picture itself is never overwritten.
    static QString layoutPath(const QString& screenshotPath);
    // What the screenshot mode calls before a capture: the probes beside the picture, with
    // the size of the window's content (0 by 0 without a window).
    void writeBeside(const QString& screenshotPath, const QWidget* window) const;

signals:
    void changed();

private:
    GridProbes() = default;
    QHash<QString, Probe> probes_;
    QHash<QString, QUuid> owners_;
};

// The overlay switch of the screenshot tooling: "APP_GRID" is exactly "1". Read once.
namespace GridOverlay {
bool enabled();
} // namespace GridOverlay

// Makes a widget a probe. With probing off it does nothing at all. With probing on, the
// widget's frame in its window is reported when it is shown and whenever it or one of its
// parents moves or resizes; hiding or destroying the widget removes the probe (only while
// this widget still owns its key).
namespace GridProbeModifier {
void apply(QWidget* widget, GridProbes::Kind kind, const QString& name, const QString& area,
           const std::optional<QString>& edge, double inset);
} // namespace GridProbeModifier
