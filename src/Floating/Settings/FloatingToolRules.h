#pragma once

#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/FloatingToolSettings.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of the two floating-tool sections that need no window: which options each picker
// offers and in which order, which one is in force, and the texts of the "Using" rows and the
// tooltips. The sections only show the answers and write the choice back.
namespace FloatingToolRules {

// One option of a picker: its text and the value it stands for.
template <typename Value> struct Option {
    QString title;
    Value value;
    friend bool operator==(const Option&, const Option&) = default;
};

// The global section: the opening positions every utility may follow (never below the menu
// bar), and the texts of the capsule sizes.
QList<Option<FloatingOpeningPosition>> globalPositionOptions();
QList<Option<FloatingCollectionEdge>> globalEdgeOptions();
QList<Option<FloatingSurfaceContrast>> contrastOptions();
QList<Option<NavCapsuleSize>> capsuleSizeOptions();
inline const QString globalPositionTooltip = QStringLiteral(
    "Where floating utilities (Calculator, Currency) open, on the screen with the pointer, "
    "unless a utility has its own position.");
inline const QString globalEdgeTooltip =
    QStringLiteral("The screen edge floating collections (World Clock) sit along, unless a "
                   "collection has its own.");
// The desktop's own high-contrast and reduced-transparency settings stand where the text names
// the Mac's.
inline const QString contrastTooltip = QStringLiteral(
    "Subtle: more transparent. Balanced: the default. High Contrast: more separation from "
    "what's behind. The desktop's high contrast and reduced transparency settings are "
    "respected too.");
inline const QString capsuleSizeTooltip =
    QStringLiteral("The size of the capsules the Tolvane menu bar icon opens.");

// The positions a utility offers of its own: the standard six, with "Below the Bar" second
// for the tools that open there by default.
QList<FloatingOpeningPosition> openingPositionOptions(FloatingToolID tool);

// The tool's position picker: first the default (naming what it resolves to), then, after a
// divider, the tool's own choices. Utilities pick an opening position, collections an edge.
QList<Option<FloatingToolSettings::PositionChoice>>
positionOptions(FloatingToolID tool, FloatingOpeningPosition globalPosition);
QList<Option<FloatingToolSettings::EdgeChoice>> edgeOptions(FloatingToolID tool,
                                                            FloatingCollectionEdge defaultEdge);
// The tool's edge choice; no entry follows the global edge.
FloatingToolSettings::EdgeChoice edgeChoice(const FloatingToolSettings& settings,
                                            FloatingToolID tool);

bool usesCustomAccent(const FloatingToolSettings::AccentChoice& choice);
// The choice stored when the picker turns to "Custom": the theme the tool shows right now, so
// nothing changes on screen until a swatch is chosen.
FloatingToolSettings::AccentChoice customAccentChoice(const Theme& toolTheme);
// The custom-highlight swatches: every theme, the one the tool shows selected.
struct ToolSwatch {
    Theme theme;
    bool selected = false;
    friend bool operator==(const ToolSwatch&, const ToolSwatch&) = default;
};
QList<ToolSwatch> toolSwatches(const Theme& toolTheme);

QString highlightTooltip(FloatingToolID tool);
QString backgroundTooltip(FloatingToolID tool);

// The name of the app-wide background colour, as the tool's "Using" row shows it.
QString globalBackgroundName(const GlobalBackgroundColor& background, const Theme& appTheme);
// The "Using" text under the background picker; none for a custom colour, which shows the
// colour well instead.
std::optional<QString> backgroundUsingText(ToolBackgroundChoice choice, const Theme& toolTheme,
                                           const QString& globalName);

// The tool whose section a settings page shows, none when the page shows none in this run.
std::optional<FloatingToolID> sectionTool(SettingsTab tab);

} // namespace FloatingToolRules
