#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class FloatingLaunchState;
class LaunchFavorites;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QVBoxLayout;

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

    // The chooser behind the Add buttons (tests replace it); none is the store's own.
    static std::function<QStringList(bool apps)> chooserForTesting;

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
