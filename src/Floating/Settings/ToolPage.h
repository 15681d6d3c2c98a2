#pragma once

#include "AppSupport/SettingsTab.h"

#include <QWidget>

#include <functional>

class QCheckBox;

// The settings page of a tool whose folder hands in only its own sections (ToolParts'
// `settingsBody`): the settings window adds what every tool's page has, from the tools' list:
// "Module" with the "Enable <Title>" switch over the tool's own switch, the tool's floating
// section in the runs that show it (`FloatingToolSettingsSection::forPage`), then the body.
// It keeps nothing: the switch reads and writes the tool's, and follows it when it turns
// elsewhere (the navigation, a peer).
class ToolPage final : public QWidget {
    Q_OBJECT
public:
    struct Switch {
        std::function<bool()> isOn;
        std::function<void(bool)> setOn;
        std::function<void(const std::function<void()>& changed)> observe;
    };
    // `body` may be null, for a tool with nothing more to set.
    ToolPage(SettingsTab page, QWidget* body, Switch toolSwitch, QWidget* parent = nullptr);

    QCheckBox& enableSwitch() const { return *enable_; }
    // Null in a run whose page shows no floating section.
    QWidget* floatingSection() const { return floating_; }

private:
    void refresh();

    Switch switch_;
    QCheckBox* enable_ = nullptr;
    QWidget* floating_ = nullptr;
};
