#pragma once

// The small live demos a cue shows in place of, or over, a captured frame, and the settings
// demo above each permission. Each draws one still picture for the values it is given; the
// frame scene (or the demo's own player) animates from one value to the next. They are drawn,
// not laid out, so a scene can paint them into its own area: `paint` takes the painter, the
// area and the appearance. Main thread only.

#include "Onboarding/OnboardingPermissions.h"

#include <QPainter>
#include <QString>
#include <QWidget>

#include <optional>

class DemoPlayer;

namespace OnboardingDemoLook {
// Black in the light appearance, white in the dark one, at `alpha`.
QColor primary(bool dark, double alpha = 1.0);
QColor secondary(bool dark);
QColor accent();
// "Preview unavailable" under a photo glyph, centred in `area`.
void paintUnavailable(QPainter& p, const QRectF& area, bool dark);
} // namespace OnboardingDemoLook

// A message typed in a small window, its shortcut at the end turning into the expansion.
class ExpansionDemo final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSizeF windowSize{380, 140};
    ExpansionDemo(QString shortcut, QString expansion, int phase, QWidget* parent = nullptr);
    // The typed text and whether the caret shows, for a phase.
    static QString typed(const QString& shortcut, const QString& expansion, int phase);
    static bool showsCaret(int phase) { return phase >= 0 && phase <= 2; }
    static void paint(QPainter& p, const QRectF& area, const QString& shortcut,
                      const QString& expansion, int phase, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shortcut_;
    QString expansion_;
    int phase_;
};

// The app's two bar icons side by side, one highlighted and clicked (focus 0 the app's icon,
// 1 the Shelf's, anything else neither).
class MenuBarIconsDemo final : public QWidget {
    Q_OBJECT
public:
    explicit MenuBarIconsDemo(int focus, QWidget* parent = nullptr);
    static void paint(QPainter& p, const QRectF& area, int focus, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int focus_;
};

// A miniature desktop of any size: wallpaper, icons and a calendar widget, three windows, a
// bar with the app's icons, and optionally one captured frame dropped down from the bar
// ("nav-" frames) or centred on the desktop.
class DesktopDemo final : public QWidget {
    Q_OBJECT
public:
    DesktopDemo(std::optional<QString> frame, bool click, QWidget* parent = nullptr);
    // Where a captured frame of `size` points stands on a desktop of `area` (none: not shown).
    static QRectF framePlacement(const QString& name, QSizeF size, QSizeF area);
    static double barHeight(double height) { return std::max(0.065 * height, 16.0); }
    static void paint(QPainter& p, const QRectF& area, const std::optional<QString>& frame,
                      bool click, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> frame_;
    bool click_;
};

// Two captured frames side by side as two computers joined by the sync folder's cloud.
class DevicesDemo final : public QWidget {
    Q_OBJECT
public:
    DevicesDemo(QString mac, QString otherMac, QWidget* parent = nullptr);
    // The drawn size of a frame of `size` points in at most `room`: never above 1.4 times.
    static QSizeF deviceSize(QSizeF size, QSizeF room);
    static void paint(QPainter& p, const QRectF& area, const QString& mac, const QString& otherMac,
                      bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mac_;
    QString otherMac_;
};

// A miniature settings window at the place where a permission is granted, its switch (or, for
// calendars, access level) turned on by the demo pointer in a three-step loop of 1.3 s each;
// still and on when the permission is already granted.
class SettingsPaneDemo final : public QWidget {
    Q_OBJECT
public:
    static constexpr int phaseMilliseconds = 1300;
    static const QStringList& sidebar();

    SettingsPaneDemo(OnboardingPermission permission, bool granted, QWidget* parent = nullptr);
    // What the phase shows: whether the switch is on and whether the pointer is there.
    struct Look {
        bool on;
        bool pointer;
    };
    Look look() const;
    DemoPlayer* player() const { return player_; }
    static void paint(QPainter& p, const QRectF& area, OnboardingPermission permission, Look look,
                      bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OnboardingPermission permission_;
    bool granted_;
    DemoPlayer* player_ = nullptr;
};
