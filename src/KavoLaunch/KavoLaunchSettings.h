#pragma once

#include "AppSupport/Installed.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <utility>

class FloatingLaunchState;
class LaunchFavorites;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QVBoxLayout;

// The chooser behind the Kavo Launch page's Add buttons: the favourites' own file panel by
// default; tests install a `ScriptedKavoLaunchChooser`. Main thread only.
class KavoLaunchChooser : public Installed<KavoLaunchChooser> {
public:
    virtual ~KavoLaunchChooser() = default;
    // The paths chosen (apps or else files and folders); none when cancelled.
    virtual QStringList choose(bool apps);
};

// A chooser whose choices `chooses` gives.
class ScriptedKavoLaunchChooser final : public KavoLaunchChooser {
public:
    explicit ScriptedKavoLaunchChooser(std::function<QStringList(bool apps)> chooses)
        : chooses_(std::move(chooses))
    {}
    QStringList choose(bool apps) override { return chooses_(apps); }

private:
    std::function<QStringList(bool apps)> chooses_;
};

// The Kavo Launch page of the settings window: the tool's switch and close-after-use choice,
// the floating tool's section (handed in by the app), the two favourite lists to reorder,
// remove from and add to, the cloud folders whose favourites follow the user to other
// computers, and the range of Recent Documents. It keeps nothing of its own: every control
// reads and writes the shared favourites and launcher state, and the lists follow them.
class KavoLaunchSettings final : public QWidget {
    Q_OBJECT
public:
    KavoLaunchSettings(LaunchFavorites& favorites, FloatingLaunchState& launch,
                       std::function<QWidget*()> floatingSection, QWidget* parent = nullptr);

    QCheckBox& enableSwitch() const { return *enable_; }
    QCheckBox& closeAfterUseSwitch() const { return *closeAfterUse_; }
    QComboBox& rangePicker() const { return *range_; }
    QWidget& appsList() const { return *apps_; }
    QWidget& itemsList() const { return *items_; }
    QWidget& cloudList() const { return *cloud_; }
    QStringList sectionTitles() const;

private:
    void refreshApps();
    void refreshItems();
    void refreshCloud();
    QStringList choose(bool apps) const;

    LaunchFavorites& favorites_;
    FloatingLaunchState& launch_;
    QCheckBox* enable_ = nullptr;
    QCheckBox* closeAfterUse_ = nullptr;
    QComboBox* range_ = nullptr;
    QWidget* apps_ = nullptr;
    QWidget* items_ = nullptr;
    QWidget* cloud_ = nullptr;
    QList<QGroupBox*> sections_;
};
