#pragma once

#include <QWidget>

#include <functional>

class KavoDockModel;

// The KavoDock page of the settings window: its module switch.
class KavoDockSettings final : public QWidget {
    Q_OBJECT
public:
    // `switched` runs when the switch changes while the page is shown.
    KavoDockSettings(KavoDockModel& model, std::function<void()> switched,
                     QWidget* parent = nullptr);
    QWidget* toggle() const { return toggle_; }

private:
    QWidget* toggle_ = nullptr;
};
