#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// One of the eleven highlight themes the user picks from. The first, System, follows the
// desktop's own accent colour and has no shades.
//
// Only what the floating settings need is here so far: the table, `accent` and the store of
// the chosen theme. The derived text colours, the per-appearance colours and the view
// modifiers come with the floating look.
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

signals:
    void changed();

private:
    ThemeStore();
    QString themeID_;
};
