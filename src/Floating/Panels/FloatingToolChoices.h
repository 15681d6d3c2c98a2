#pragma once

// The small value types of the user's floating-tool choices, as the settings model stores
// them. Raw values are stored texts and never change.

#include "Floating/Panels/FloatingToolID.h"
#include "Platform/Geometry.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Where a utility tool opens.
enum class FloatingOpeningPosition {
    center,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
    lastPosition,
    belowMenuBar,
};

namespace FloatingOpeningPositions {
const QList<FloatingOpeningPosition>& allCases();
QString rawValue(FloatingOpeningPosition position);
std::optional<FloatingOpeningPosition> fromRawValue(const QString& raw);
inline QString id(FloatingOpeningPosition position)
{
    return rawValue(position);
}
QString title(FloatingOpeningPosition position);
// The lower-left origin of a frame of `size` inside `visible` (y up). lastPosition answers
// the centre: the host uses the remembered origin instead. belowMenuBar ignores the inset.
Platform::ScreenPoint origin(FloatingOpeningPosition position, Platform::ScreenSize size,
                             const Platform::ScreenRect& visible, double inset);
// The positions every utility offers, in menu order (belowMenuBar is not among them).
const QList<FloatingOpeningPosition>& standard();
// The tools that also offer belowMenuBar and open there by default.
const QSet<FloatingToolID>& belowMenuBarTools();
} // namespace FloatingOpeningPositions

// How far the panel surfaces stand out from what lies behind them; ordered.
enum class FloatingSurfaceContrast { subtle, balanced, high };

namespace FloatingSurfaceContrasts {
const QList<FloatingSurfaceContrast>& allCases();
QString rawValue(FloatingSurfaceContrast contrast);
std::optional<FloatingSurfaceContrast> fromRawValue(const QString& raw);
inline QString id(FloatingSurfaceContrast contrast)
{
    return rawValue(contrast);
}
QString title(FloatingSurfaceContrast contrast);
} // namespace FloatingSurfaceContrasts

// A tool's own background choice.
enum class ToolBackgroundChoice { tolvaneDefault, sameAsHighlight, custom };

namespace ToolBackgroundChoices {
const QList<ToolBackgroundChoice>& allCases();
QString rawValue(ToolBackgroundChoice choice);
std::optional<ToolBackgroundChoice> fromRawValue(const QString& raw);
inline QString id(ToolBackgroundChoice choice)
{
    return rawValue(choice);
}
QString title(ToolBackgroundChoice choice);
} // namespace ToolBackgroundChoices

// The size of the navigation capsules; stored as its raw value.
enum class NavCapsuleSize { small, medium, large };

namespace NavCapsuleSizes {
const QList<NavCapsuleSize>& allCases();
QString rawValue(NavCapsuleSize size);
std::optional<NavCapsuleSize> fromRawValue(const QString& raw);
} // namespace NavCapsuleSizes

// A per-tool choice that follows the global setting or carries the tool's own value.
template <typename Value> struct FloatingToolChoice {
    std::optional<Value> customValue; // none: follow the global setting

    static FloatingToolChoice tolvaneDefault() { return {}; }
    static FloatingToolChoice custom(Value value) { return {std::move(value)}; }
    bool isTolvaneDefault() const { return !customValue.has_value(); }

    friend bool operator==(const FloatingToolChoice&, const FloatingToolChoice&) = default;
};

// The global background colour of the floating tools.
struct GlobalBackgroundColor {
    enum class Kind { sameAsAccent, palette, custom };
    Kind kind = Kind::sameAsAccent;
    QString paletteID; // only for palette

    static GlobalBackgroundColor sameAsAccent() { return {}; }
    static GlobalBackgroundColor palette(QString id) { return {Kind::palette, std::move(id)}; }
    static GlobalBackgroundColor custom() { return {Kind::custom, {}}; }

    // "accent", "palette:<id>" or "custom".
    QString storageValue() const;
    // A palette id counts only when it names a theme with shades of its own.
    static std::optional<GlobalBackgroundColor> fromStorageValue(const QString& text);

    friend bool operator==(const GlobalBackgroundColor&, const GlobalBackgroundColor&) = default;
};
