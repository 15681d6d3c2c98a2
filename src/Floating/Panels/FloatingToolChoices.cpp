#include "Floating/Panels/FloatingToolChoices.h"

#include "AppSupport/NamedCases.h"
#include "Floating/Look/Theme.h"

#include <array>

namespace {
constexpr std::array<Named<FloatingOpeningPosition>, 7> positions{{
    {FloatingOpeningPosition::center, "center", "Center"},
    {FloatingOpeningPosition::topLeft, "topLeft", "Top Left"},
    {FloatingOpeningPosition::topRight, "topRight", "Top Right"},
    {FloatingOpeningPosition::bottomLeft, "bottomLeft", "Bottom Left"},
    {FloatingOpeningPosition::bottomRight, "bottomRight", "Bottom Right"},
    {FloatingOpeningPosition::lastPosition, "lastPosition", "Last Position"},
    {FloatingOpeningPosition::belowMenuBar, "belowMenuBar", "Below the Bar"},
}};

constexpr std::array<Named<FloatingSurfaceContrast>, 3> contrasts{{
    {FloatingSurfaceContrast::subtle, "subtle", "Subtle"},
    {FloatingSurfaceContrast::balanced, "balanced", "Balanced"},
    {FloatingSurfaceContrast::high, "high", "High Contrast"},
}};

constexpr std::array<Named<ToolBackgroundChoice>, 3> backgrounds{{
    {ToolBackgroundChoice::tolvaneDefault, "tolvaneDefault", "Tolvane Default"},
    {ToolBackgroundChoice::sameAsHighlight, "sameAsHighlight", "Same as Highlight"},
    {ToolBackgroundChoice::custom, "custom", "Custom Color"},
}};

constexpr std::array<Named<NavCapsuleSize>, 3> capsuleSizes{{
    {NavCapsuleSize::small, "small", "Small"},
    {NavCapsuleSize::medium, "medium", "Medium"},
    {NavCapsuleSize::large, "large", "Large"},
}};
} // namespace

namespace FloatingOpeningPositions {

const QList<FloatingOpeningPosition>& allCases()
{
    static const QList<FloatingOpeningPosition> all = NamedCases::all(positions);
    return all;
}

QString rawValue(FloatingOpeningPosition position)
{
    return NamedCases::raw(positions, position);
}

std::optional<FloatingOpeningPosition> fromRawValue(const QString& raw)
{
    return NamedCases::parse(positions, raw);
}

QString title(FloatingOpeningPosition position)
{
    return NamedCases::title(positions, position);
}

Platform::ScreenPoint origin(FloatingOpeningPosition position, Platform::ScreenSize size,
                             const Platform::ScreenRect& a, double inset)
{
    const double w = size.width;
    const double h = size.height;
    switch (position) {
    case FloatingOpeningPosition::topLeft:
        return {a.minX() + inset, a.maxY() - inset - h};
    case FloatingOpeningPosition::topRight:
        return {a.maxX() - inset - w, a.maxY() - inset - h};
    case FloatingOpeningPosition::bottomLeft:
        return {a.minX() + inset, a.minY() + inset};
    case FloatingOpeningPosition::bottomRight:
        return {a.maxX() - inset - w, a.minY() + inset};
    case FloatingOpeningPosition::belowMenuBar:
        return {a.midX() - w / 2, a.maxY() - 8 - h};
    case FloatingOpeningPosition::center:
    case FloatingOpeningPosition::lastPosition:
        break;
    }
    return {a.midX() - w / 2, a.midY() - h / 2};
}

const QList<FloatingOpeningPosition>& standard()
{
    static const QList<FloatingOpeningPosition> list{
        FloatingOpeningPosition::center,      FloatingOpeningPosition::topLeft,
        FloatingOpeningPosition::topRight,    FloatingOpeningPosition::bottomLeft,
        FloatingOpeningPosition::bottomRight, FloatingOpeningPosition::lastPosition};
    return list;
}

const QSet<FloatingToolID>& belowMenuBarTools()
{
    static const QSet<FloatingToolID> tools{FloatingToolID::clipboard, FloatingToolID::kavoList,
                                            FloatingToolID::keyboard, FloatingToolID::mouse};
    return tools;
}

} // namespace FloatingOpeningPositions

namespace FloatingSurfaceContrasts {
const QList<FloatingSurfaceContrast>& allCases()
{
    static const QList<FloatingSurfaceContrast> all = NamedCases::all(contrasts);
    return all;
}
QString rawValue(FloatingSurfaceContrast contrast)
{
    return NamedCases::raw(contrasts, contrast);
}
std::optional<FloatingSurfaceContrast> fromRawValue(const QString& raw)
{
    return NamedCases::parse(contrasts, raw);
}
QString title(FloatingSurfaceContrast contrast)
{
    return NamedCases::title(contrasts, contrast);
}
} // namespace FloatingSurfaceContrasts

namespace ToolBackgroundChoices {
const QList<ToolBackgroundChoice>& allCases()
{
    static const QList<ToolBackgroundChoice> all = NamedCases::all(backgrounds);
    return all;
}
QString rawValue(ToolBackgroundChoice choice)
{
    return NamedCases::raw(backgrounds, choice);
}
std::optional<ToolBackgroundChoice> fromRawValue(const QString& raw)
{
    return NamedCases::parse(backgrounds, raw);
}
QString title(ToolBackgroundChoice choice)
{
    return NamedCases::title(backgrounds, choice);
}
} // namespace ToolBackgroundChoices

namespace NavCapsuleSizes {
const QList<NavCapsuleSize>& allCases()
{
    static const QList<NavCapsuleSize> all = NamedCases::all(capsuleSizes);
    return all;
}
QString rawValue(NavCapsuleSize size)
{
    return NamedCases::raw(capsuleSizes, size);
}
std::optional<NavCapsuleSize> fromRawValue(const QString& raw)
{
    return NamedCases::parse(capsuleSizes, raw);
}
} // namespace NavCapsuleSizes

QString GlobalBackgroundColor::storageValue() const
{
    switch (kind) {
    case Kind::palette:
        return QStringLiteral("palette:") + paletteID;
    case Kind::custom:
        return QStringLiteral("custom");
    case Kind::sameAsAccent:
        break;
    }
    return QStringLiteral("accent");
}

std::optional<GlobalBackgroundColor> GlobalBackgroundColor::fromStorageValue(const QString& text)
{
    if (text == u"accent")
        return sameAsAccent();
    if (text == u"custom")
        return custom();
    const QString prefix = QStringLiteral("palette:");
    if (text.startsWith(prefix)) {
        const QString id = text.mid(prefix.size());
        const Theme* theme = Theme::find(id);
        if (theme && theme->shades)
            return palette(id);
    }
    return std::nullopt;
}
