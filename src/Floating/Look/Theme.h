#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include "Floating/Look/Color.h"

#include <optional>

// One of the eleven highlight themes the user picks from. The first, System, follows the
// desktop's own accent colour and has no shades. The derived colours are computed on every
// read; the view helpers that carry a theme into a widget tree (`Themed`, `FloatingPanelTint`,
// `FloatingToolThemed`) live beside the surfaces.
struct Theme {
    struct Shades {
        quint32 light = 0;
        quint32 base = 0;
        quint32 deep = 0;
        friend bool operator==(const Shades&, const Shades&) = default;
    };

    QString id;
    QString name;
    std::optional<Shades> shades;
    bool darkText = false;

    // The theme colour; the desktop's accent colour for System.
    QColor accent() const;
    // Text and symbols in the theme's hue on a neutral background: the deep shade in the
    // light appearances, the light shade in the dark ones; the desktop's accent for System.
    Color::Dynamic accentText() const;
    // The tint of standard controls in a themed widget tree; none for System, whose controls
    // keep the desktop's own accent.
    std::optional<QColor> tint() const;
    // Content drawn on a fill of the base colour: white, or the dark ink where white does not
    // read (`darkText`).
    QColor onAccent() const;

    static const QList<Theme>& all();
    static const Theme& system();
    // The entry with exactly this id, else System.
    static const Theme& resolve(const QString& id);
    static const Theme* find(const QString& id);

    friend bool operator==(const Theme&, const Theme&) = default;
};

// The chosen highlight theme ("appearance.accent"; "APP_ACCENT" overrides it for one run).
class ThemeStore final : public QObject {
    Q_OBJECT
public:
    static ThemeStore& shared();
    static void resetSharedForTesting();

    QString themeID() const { return themeID_; }
    // Writes "appearance.accent" on every assignment; notifies only on a change.
    void setThemeID(const QString& id);
    const Theme& theme() const { return Theme::resolve(themeID_); }

    // True while the desktop sets no accent colour of its own. Kept current by the store from
    // the appearance service; what it changes is only the look of System-themed views, which
    // redraw on `macIsMulticolorChanged`.
    bool macIsMulticolor() const { return macIsMulticolor_; }
    void setMacIsMulticolor(bool multicolor);

signals:
    void changed();
    void macIsMulticolorChanged();

private:
    ThemeStore();
    void systemColorsChanged();

    QString themeID_;
    bool macIsMulticolor_ = true;
};
