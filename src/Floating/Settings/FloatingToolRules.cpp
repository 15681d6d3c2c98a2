#include "Floating/Settings/FloatingToolRules.h"

#include "AppSupport/RunKinds.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/StatusItems/OwnModule.h"

namespace FloatingToolRules {

namespace {

template <typename Value, typename Title>
QList<Option<Value>> titled(const QList<Value>& values, Title title)
{
    QList<Option<Value>> result;
    for (const Value value : values)
        result.append({title(value), value});
    return result;
}

} // namespace

QList<Option<FloatingOpeningPosition>> globalPositionOptions()
{
    return titled(FloatingOpeningPositions::standard(), FloatingOpeningPositions::title);
}

QList<Option<FloatingCollectionEdge>> globalEdgeOptions()
{
    return titled(FloatingCollectionEdges::allCases(), FloatingCollectionEdges::title);
}

QList<Option<FloatingSurfaceContrast>> contrastOptions()
{
    return titled(FloatingSurfaceContrasts::allCases(), FloatingSurfaceContrasts::title);
}

QList<Option<NavCapsuleSize>> capsuleSizeOptions()
{
    return {{QStringLiteral("Small"), NavCapsuleSize::small},
            {QStringLiteral("Medium"), NavCapsuleSize::medium},
            {QStringLiteral("Large"), NavCapsuleSize::large}};
}

QList<FloatingOpeningPosition> openingPositionOptions(FloatingToolID tool)
{
    QList<FloatingOpeningPosition> result = FloatingOpeningPositions::standard();
    if (FloatingOpeningPositions::belowMenuBarTools().contains(tool))
        result.insert(1, FloatingOpeningPosition::belowMenuBar);
    return result;
}

QList<Option<FloatingToolSettings::PositionChoice>>
positionOptions(FloatingToolID tool, FloatingOpeningPosition globalPosition)
{
    using Choice = FloatingToolSettings::PositionChoice;
    QList<Option<Choice>> result{{QStringLiteral("Tolvane Default (%1)")
                                      .arg(FloatingOpeningPositions::title(globalPosition)),
                                  Choice::tolvaneDefault()}};
    for (const FloatingOpeningPosition position : openingPositionOptions(tool))
        result.append({FloatingOpeningPositions::title(position), Choice::custom(position)});
    return result;
}

QList<Option<FloatingToolSettings::EdgeChoice>> edgeOptions(FloatingToolID tool,
                                                            FloatingCollectionEdge defaultEdge)
{
    using Choice = FloatingToolSettings::EdgeChoice;
    QList<Option<Choice>> result{
        {QStringLiteral("Tolvane Default (%1)").arg(FloatingCollectionEdges::title(defaultEdge)),
         Choice::tolvaneDefault()}};
    for (const FloatingCollectionEdge edge : FloatingToolIDs::allowedEdges(tool))
        result.append({FloatingCollectionEdges::title(edge), Choice::custom(edge)});
    return result;
}

FloatingToolSettings::EdgeChoice edgeChoice(const FloatingToolSettings& settings,
                                            FloatingToolID tool)
{
    const auto& choices = settings.edgeChoices();
    const auto found = choices.find(tool);
    return found == choices.end() ? FloatingToolSettings::EdgeChoice::tolvaneDefault()
                                  : found->second;
}

bool usesCustomAccent(const FloatingToolSettings::AccentChoice& choice)
{
    return !choice.isTolvaneDefault();
}

FloatingToolSettings::AccentChoice customAccentChoice(const Theme& toolTheme)
{
    return FloatingToolSettings::AccentChoice::custom(toolTheme.id);
}

QList<ToolSwatch> toolSwatches(const Theme& toolTheme)
{
    QList<ToolSwatch> result;
    for (const Theme& theme : Theme::all())
        result.append({theme, theme.id == toolTheme.id});
    return result;
}

QString highlightTooltip(FloatingToolID tool)
{
    return QStringLiteral("Tolvane Default follows Settings > Appearance; Custom gives ") +
           FloatingToolIDs::title(tool) + QStringLiteral(" its own highlight color.");
}

QString backgroundTooltip(FloatingToolID tool)
{
    return QStringLiteral("Tolvane Default follows Settings > Appearance; Same as Highlight "
                          "uses ") +
           FloatingToolIDs::title(tool) +
           QStringLiteral("'s highlight color; Custom Color is its own. The Background tint "
                          "slider in Appearance sets how strong it is.");
}

QString globalBackgroundName(const GlobalBackgroundColor& background, const Theme& appTheme)
{
    switch (background.kind) {
    case GlobalBackgroundColor::Kind::sameAsAccent:
        return QStringLiteral("Tolvane's highlight color (%1)").arg(appTheme.name);
    case GlobalBackgroundColor::Kind::custom:
        return QStringLiteral("Tolvane's custom color");
    case GlobalBackgroundColor::Kind::palette:
        break;
    }
    const Theme* theme = Theme::find(background.paletteID);
    return theme ? theme->name : background.paletteID;
}

std::optional<QString> backgroundUsingText(ToolBackgroundChoice choice, const Theme& toolTheme,
                                           const QString& globalName)
{
    switch (choice) {
    case ToolBackgroundChoice::custom:
        return std::nullopt;
    case ToolBackgroundChoice::sameAsHighlight:
        return toolTheme.name;
    case ToolBackgroundChoice::tolvaneDefault:
        break;
    }
    return globalName;
}

std::optional<FloatingToolID> sectionTool(SettingsTab tab)
{
    // The page's own tool, when it has a panel of its own (Kavo List lives in the clipboard's).
    std::optional<FloatingToolID> tool;
    for (const FloatingToolID candidate : FloatingToolIDs::hostedCases()) {
        if (FloatingToolIDs::settingsTab(candidate) == tab)
            tool = candidate;
    }
    if (!tool)
        return std::nullopt;
    // A page with a menu-bar module of its own offers the tool in that module's list panel in
    // the other runs: there the floating tool, and so its section, is not what the user opens.
    if (OwnModules::ofPage(tab) && !RunKinds::hasFloatingTools())
        return std::nullopt;
    return tool;
}

} // namespace FloatingToolRules
