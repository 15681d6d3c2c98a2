#pragma once

#include <QList>
#include <QWidget>

class AccentSwatch;
class FloatingToolSettings;
class FloatingToolsGlobalSettings;
class QHBoxLayout;
class QLabel;
class QSlider;
class SettingsColorWell;
class ThemeStore;

// The Appearance page: the highlight colour of the whole app and, in the shipping app and
// prototype launches, the background colour that tints the floating tools, how strongly it
// tints them, and the app-wide floating-tool section. It keeps nothing of its own: every row
// is read from the theme store and the floating-tool settings whenever either changes, and
// every choice is written through them.
class AppearanceSettings final : public QWidget {
    Q_OBJECT
public:
    AppearanceSettings(ThemeStore& store, FloatingToolSettings& floating,
                       QWidget* parent = nullptr);

    QList<AccentSwatch*> highlightSwatches() const { return highlightSwatches_; }
    QLabel& highlightCaption() const { return *highlightCaption_; }
    // The rows below are null in a run without floating tools.
    QList<AccentSwatch*> backgroundSwatches() const { return backgroundSwatches_; }
    SettingsColorWell* customWell() const { return well_; }
    QLabel* backgroundCaption() const { return backgroundCaption_; }
    QSlider* tintSlider() const { return tint_; }
    QLabel* tintLabel() const { return tintLabel_; }
    FloatingToolsGlobalSettings* floatingSection() const { return floatingSection_; }

    // The slider's steps between 0 and 1: fine enough to feel continuous.
    static constexpr int tintSteps = 1000;

private:
    void refresh();
    void rebuildHighlightSwatches();
    void rebuildBackgroundSwatches();

    ThemeStore& store_;
    FloatingToolSettings& floating_;
    QHBoxLayout* highlightRow_;
    QList<AccentSwatch*> highlightSwatches_;
    QLabel* highlightCaption_;
    QHBoxLayout* backgroundRow_ = nullptr;
    QList<AccentSwatch*> backgroundSwatches_;
    SettingsColorWell* well_ = nullptr;
    QLabel* backgroundCaption_ = nullptr;
    QSlider* tint_ = nullptr;
    QLabel* tintLabel_ = nullptr;
    FloatingToolsGlobalSettings* floatingSection_ = nullptr;
};
