#pragma once

#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/FloatingToolID.h"

#include <QGroupBox>
#include <QList>

class FloatingToolSettings;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class SettingsColorWell;
class ThemeStore;
class ToolAccentSwatch;

// The "Floating Tools" section of the Appearance pane: where utilities open, which edge the
// collections sit along, the surface contrast of every panel and the size of the navigation
// capsules. Each picker writes straight into the settings model, which persists the choice;
// the pickers follow the model whenever it changes.
class FloatingToolsGlobalSettings final : public QGroupBox {
    Q_OBJECT
public:
    explicit FloatingToolsGlobalSettings(FloatingToolSettings& settings, QWidget* parent = nullptr);

    QComboBox& positionPicker() const { return *position_; }
    QComboBox& edgePicker() const { return *edge_; }
    QComboBox& contrastPicker() const { return *contrast_; }
    QComboBox& capsuleSizePicker() const { return *capsuleSize_; }

private:
    void refresh();

    FloatingToolSettings& settings_;
    QComboBox* position_;
    QComboBox* edge_;
    QComboBox* contrast_;
    QComboBox* capsuleSize_;
};

// The "Floating Tool" section of one tool's settings page: the tool's highlight colour,
// background colour and position, each following the app-wide setting or the tool's own.
// It keeps nothing of its own: every row is read from the settings model and the theme store
// whenever either changes, and every choice is written through the model. A position change
// also re-places an open panel of the tool at once.
class FloatingToolSettingsSection final : public QGroupBox {
    Q_OBJECT
public:
    FloatingToolSettingsSection(FloatingToolID tool, FloatingToolSettings& settings,
                                ThemeStore& themeStore, QWidget* parent = nullptr);
    // The section a tool's page shows in this run (`FloatingToolRules::sectionTool`), over the
    // shared settings and themes; null when the page shows none.
    static FloatingToolSettingsSection* forPage(SettingsTab page, QWidget* parent = nullptr);

    FloatingToolID tool() const { return tool_; }
    QComboBox& highlightPicker() const { return *highlight_; }
    QComboBox& backgroundPicker() const { return *background_; }
    // "Opening position" for a utility, "Position" for an edge collection; the default is the
    // first row, a divider the second.
    QComboBox& positionPicker() const { return *position_; }
    QLabel& highlightUsingLabel() const { return *highlightUsing_; }
    QLabel& backgroundUsingLabel() const { return *backgroundUsing_; }
    SettingsColorWell& customBackgroundWell() const { return *well_; }
    QList<ToolAccentSwatch*> swatches() const { return swatches_; }
    // Which of the alternating rows this evaluation shows.
    bool showsCustomHighlight() const;
    bool showsCustomBackgroundWell() const;

private:
    void refresh();
    void rebuildSwatches();
    void choosePosition(int index);
    void applyPosition();

    FloatingToolID tool_;
    FloatingToolSettings& settings_;
    ThemeStore& themeStore_;
    QFormLayout* form_;
    QComboBox* highlight_;
    QWidget* swatchRow_;
    QHBoxLayout* swatchLayout_;
    QList<ToolAccentSwatch*> swatches_;
    QLabel* highlightUsing_;
    QComboBox* background_;
    SettingsColorWell* well_;
    QLabel* backgroundUsing_;
    QComboBox* position_;
};
