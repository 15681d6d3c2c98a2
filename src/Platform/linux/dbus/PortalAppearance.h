#pragma once

#include "Platform/Appearance.h"

#include <QDBusVariant>
#include <QVariant>

#include <optional>

class QDBusMessage;

namespace Platform::linux_backend {

// The desktop's appearance from the freedesktop settings portal over the session bus: the
// colour scheme, contrast, accent colour and reduced motion of "org.freedesktop.appearance",
// and GNOME's animation switch where the desktop publishes it. Nothing there speaks of
// transparency, so reduced transparency keeps our default (off). Without a session bus or a
// portal every value keeps our default. The bus is first touched when the state is first
// read, so the backend can be made before the application object; the settings arrive
// asynchronously and each real change is announced with `changed`.
class PortalAppearance final : public Appearance {
    Q_OBJECT
public:
    // The raw values as the portal publishes them; absent until read.
    struct Settings {
        std::optional<uint> colorScheme;   // 0 no preference, 1 prefer dark, 2 prefer light
        std::optional<uint> contrast;      // 0 no preference, 1 higher contrast
        std::optional<uint> reducedMotion; // 0 no preference, 1 reduced
        std::optional<bool> enableAnimations;
        std::optional<QColor> accent; // absent also when the portal says "not set"
        friend bool operator==(const Settings&, const Settings&) = default;
    };

    // Takes one published setting into `settings`; false when the namespace or key is not
    // one we read or the value has the wrong shape (the setting is then left as it was).
    static bool apply(Settings& settings, const QString& nameSpace, const QString& key,
                      const QVariant& value);
    static State toState(const Settings& settings);

    using Appearance::Appearance;

    State desktopState() const override;
    QColor accentColor() const override;
    QColor windowBackgroundColor() const override;

private slots:
    void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void start() const;
    void readAllAnswered(const QDBusMessage& reply);
    void update(const Settings& settings);

    mutable bool started_ = false;
    Settings settings_;
};

} // namespace Platform::linux_backend
