#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class WorldClockCityPicker;
class WorldClockModel;

// The world clock's settings page: the tool's switch and the 24-hour switch, the floating
// panel's section (handed in by the app in the shipping app and prototype launches, absent
// otherwise), and the cities shown, each with Move Up, Move Down and Remove, followed by "Add
// a Clock…", which opens the city picker in a popover below it. Every control writes straight
// into the model, and the page follows the model whenever it changes (a city adopted from
// another machine shows at once). Switching the tool calls `applyVisibility` so the menu
// bar's icons follow.
class WorldClockSettings final : public QWidget {
    Q_OBJECT
public:
    struct ZoneRow {
        QWidget* row;
        QLabel* label;
        QLabel* detail; // null without a detail
        QLabel* identifier;
        QToolButton* moveUp;
        QToolButton* moveDown;
        QToolButton* remove;
    };

    WorldClockSettings(WorldClockModel& model, QWidget* floatingToolSection,
                       std::function<void()> applyVisibility, QWidget* parent = nullptr);

    QCheckBox* enableToggle() const { return enable_; }
    QCheckBox* hourToggle() const { return hours_; }
    // The sections in order: "Module", the floating section when given, "Clocks Shown".
    QList<QWidget*> sections() const;
    const QList<ZoneRow>& zoneRows() const { return zoneRows_; }
    QPushButton* addButton() const { return add_; }

    bool isShowingAdd() const;
    // The popover's picker while it is open.
    WorldClockCityPicker* picker() const;
    QFrame* popover() const { return popover_; }
    void setShowingAdd(bool showing);

private:
    void refresh();
    void rebuildZones();

    WorldClockModel& model_;
    std::function<void()> applyVisibility_;
    QGroupBox* module_;
    QWidget* floatingSection_;
    QGroupBox* clocks_;
    QCheckBox* enable_;
    QCheckBox* hours_;
    QVBoxLayout* zoneList_;
    QList<ZoneRow> zoneRows_;
    QPushButton* add_;
    QFrame* popover_ = nullptr;
    QPointer<WorldClockCityPicker> picker_;
};
