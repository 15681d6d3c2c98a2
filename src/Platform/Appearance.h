#pragma once

#include <QColor>
#include <QObject>

#include <optional>

namespace Platform {

// The desktop's look as the floating surfaces and the System theme need it: dark or light,
// the accessibility wishes (increased contrast, reduced transparency, reduced motion) and the
// accent colour the user picked for the desktop, if any. On Linux it is read from the
// desktop's settings where they are published (the freedesktop settings portal); what is not
// published keeps our own defaults (light, standard contrast, transparency and motion on, no
// accent). Main thread only; `changed` is emitted once per real change.
class Appearance : public QObject {
    Q_OBJECT
public:
    struct State {
        bool dark = false;
        bool increasedContrast = false;
        bool reduceTransparency = false;
        bool reduceMotion = false;
        // None while the desktop sets no accent colour of its own: the System theme then
        // counts as multicolour and draws with `accentColor()`'s fallback.
        std::optional<QColor> accent;
        friend bool operator==(const State&, const State&) = default;
    };

    // An app-wide look that outranks the desktop's: the screenshot and capture modes picture
    // every page in both. `none` follows the desktop.
    enum class Override { none, light, dark };

    using QObject::QObject;
    ~Appearance() override = default;

    // The desktop's state with the override applied.
    State state() const
    {
        State s = desktopState();
        if (override_ != Override::none)
            s.dark = override_ == Override::dark;
        return s;
    }
    Override override() const { return override_; }
    // Announces `changed` when the look it gives differs from the one before.
    void setOverride(Override look)
    {
        const State before = state();
        override_ = look;
        if (state() != before)
            emit changed();
    }

    // The accent to draw with: the desktop's own, else the toolkit's highlight colour.
    virtual QColor accentColor() const = 0;
    // The opaque background of an ordinary window in the light appearance, the neutral base
    // of an untinted light surface.
    virtual QColor windowBackgroundColor() const = 0;

    bool isDark() const { return state().dark; }
    bool increasedContrast() const { return state().increasedContrast; }
    bool reduceTransparency() const { return state().reduceTransparency; }
    bool reduceMotion() const { return state().reduceMotion; }
    bool hasDesktopAccent() const { return state().accent.has_value(); }

signals:
    // Any part of the state changed (the accent included).
    void changed();

protected:
    // What the desktop publishes, without the override.
    virtual State desktopState() const = 0;

private:
    Override override_ = Override::none;
};

} // namespace Platform
