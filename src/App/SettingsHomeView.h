#pragma once

#include "AppSupport/SettingsTab.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class AppModel;
class GeneralSettings;

// One tile of the home page: the page's symbol on a tinted square above its title, in the
// colours of the chosen highlight theme.
class SettingsTile final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsTile(SettingsTab tab, QWidget* parent = nullptr);
    SettingsTab tab() const { return tab_; }
    // The page's name as the tile shows it ("Weather & Calendar").
    const QString& title() const { return title_; }
    // Where the title goes under the icon: two lines, so a long name wraps instead of being
    // cut.
    QRect titleRect() const;
    static constexpr int titleLines = 2;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsTab tab_;
    QString title_;
};

// The home page: a grid of tiles, one per page this run offers, above the General pane.
class SettingsHomeView final : public QWidget {
    Q_OBJECT
public:
    SettingsHomeView(AppModel& model, QWidget* parent = nullptr);

    // Worked out the first time a home page is built and kept for the run: the kind of run
    // cannot change while the app runs.
    static const QList<SettingsTab>& tiles();
    static void resetTilesForTesting();

    QList<SettingsTile*> tileButtons() const { return tiles_; }
    GeneralSettings& general() const { return *general_; }

private:
    QList<SettingsTile*> tiles_;
    GeneralSettings* general_;
};
