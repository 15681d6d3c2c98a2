#include "Floating/Panels/FloatingToolSettings.h"

#include "Floating/Look/StoredColor.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "Platform/UserDefaults.h"

#include <QLocale>

#include <cmath>
#include <memory>

namespace {
const QString openingPositionKey = QStringLiteral("floatingTools.openingPosition");
const QString collectionPositionKey = QStringLiteral("floatingTools.collectionPosition");
const QString surfaceContrastKey = QStringLiteral("floatingTools.surfaceContrast");
const QString backgroundTintKey = QStringLiteral("appearance.backgroundTint");
const QString capsuleSizeKey = QStringLiteral("navigation.capsuleSize");
const QString backgroundColorKey = QStringLiteral("appearance.backgroundColor");
const QString customBackgroundKey = QStringLiteral("appearance.backgroundColor.custom");

const QString openingSuffix = QStringLiteral(".openingPosition");
const QString collectionSuffix = QStringLiteral(".collectionPosition");
const QString lastOriginSuffix = QStringLiteral(".lastOrigin");
const QString accentSuffix = QStringLiteral(".accent");
const QString backgroundSuffix = QStringLiteral(".background");
const QString customBackgroundSuffix = QStringLiteral(".background.custom");
const QString tolvaneDefaultText = QStringLiteral("tolvaneDefault");

bool opensBelowMenuBar(FloatingToolID tool)
{
    return FloatingOpeningPositions::belowMenuBarTools().contains(tool);
}

double clampedTint(double value)
{
    if (!std::isfinite(value) || value < 0)
        return 0;
    if (value >= 1)
        return 1;
    return value;
}

std::unique_ptr<FloatingToolSettings>& sharedSettings()
{
    static std::unique_ptr<FloatingToolSettings> settings;
    return settings;
}

FloatingCollectionEdge allowedEdge(FloatingCollectionEdge edge, FloatingToolID tool)
{
    if (FloatingToolIDs::allowedEdges(tool).contains(edge))
        return edge;
    return edge == FloatingCollectionEdge::right ? FloatingCollectionEdge::bottom
                                                 : FloatingCollectionEdge::top;
}
} // namespace

FloatingToolSettings::FloatingToolSettings(Platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), globalCustomBackground_(defaultCustomBackground())
{
    load();
}

FloatingToolSettings& FloatingToolSettings::shared()
{
    auto& settings = sharedSettings();
    // A run installs its user defaults once; a test that installs new ones gets an instance
    // over them instead of one over a store that is gone.
    if (!settings || &settings->defaults() != &Platform::userDefaults())
        settings = std::make_unique<FloatingToolSettings>(Platform::userDefaults());
    return *settings;
}

void FloatingToolSettings::resetSharedForTesting()
{
    sharedSettings().reset();
}

QColor FloatingToolSettings::defaultCustomBackground()
{
    return QColor::fromRgb(94, 140, 199);
}

std::optional<Platform::Screens::Screen> FloatingToolSettings::screenWithPointer()
{
    auto& screens = Platform::screens();
    return screens.screenContaining(screens.pointerLocation());
}

QString FloatingToolSettings::toolKey(FloatingToolID tool, const QString& suffix)
{
    return QStringLiteral("floatingTools.") + FloatingToolIDs::rawValue(tool) + suffix;
}

QString FloatingToolSettings::pointText(Platform::ScreenPoint point)
{
    using Platform::ScreenSpace::number;
    return QStringLiteral("{%1, %2}").arg(number(point.x), number(point.y));
}

std::optional<Platform::ScreenPoint> FloatingToolSettings::pointFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(u'{') || !trimmed.endsWith(u'}'))
        return std::nullopt;
    const QStringList parts = trimmed.mid(1, trimmed.size() - 2).split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    double values[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        values[i] = QLocale::c().toDouble(parts[i].trimmed(), &ok);
        if (!ok || !std::isfinite(values[i]))
            return std::nullopt;
    }
    return Platform::ScreenPoint{values[0], values[1]};
}

void FloatingToolSettings::load()
{
    auto& d = defaults_;
    if (auto text = d.string(openingPositionKey))
        globalPosition_ =
            FloatingOpeningPositions::fromRawValue(*text).value_or(FloatingOpeningPosition::center);
    if (auto text = d.string(collectionPositionKey))
        globalCollectionEdge_ =
            FloatingCollectionEdges::fromRawValue(*text).value_or(FloatingCollectionEdge::top);
    if (auto text = d.string(surfaceContrastKey))
        surfaceContrast_ = FloatingSurfaceContrasts::fromRawValue(*text).value_or(
            FloatingSurfaceContrast::balanced);
    // Only a stored number (a Boolean counts as one) is a tint; a text is not.
    if (auto value = d.value(backgroundTintKey)) {
        if (value->isDouble())
            backgroundTint_ = clampedTint(value->toDouble());
        else if (value->isBool())
            backgroundTint_ = value->toBool() ? 1.0 : 0.0;
    }
    if (auto text = d.string(capsuleSizeKey))
        navigationCapsuleSize_ =
            NavCapsuleSizes::fromRawValue(*text).value_or(NavCapsuleSize::medium);

    for (FloatingToolID tool : FloatingToolIDs::allCases()) {
        if (auto text = d.string(toolKey(tool, collectionSuffix))) {
            if (auto edge = FloatingCollectionEdges::fromRawValue(*text))
                edgeChoices_[tool] = EdgeChoice::custom(*edge);
        }
        if (auto text = d.string(toolKey(tool, lastOriginSuffix))) {
            if (auto point = pointFromText(*text))
                lastOrigins_[tool] = *point;
        }
        if (auto text = d.string(toolKey(tool, openingSuffix))) {
            if (*text == tolvaneDefaultText)
                positionChoices_[tool] = PositionChoice::tolvaneDefault();
            else if (auto position = FloatingOpeningPositions::fromRawValue(*text))
                positionChoices_[tool] = PositionChoice::custom(*position);
        }
        if (auto text = d.string(toolKey(tool, accentSuffix))) {
            if (Theme::find(*text))
                accentChoices_[tool] = AccentChoice::custom(*text);
        }
        if (auto text = d.string(toolKey(tool, backgroundSuffix))) {
            if (auto choice = ToolBackgroundChoices::fromRawValue(*text))
                backgroundChoices_[tool] = *choice;
        }
        if (auto color = StoredColor::color(d.string(toolKey(tool, customBackgroundSuffix))))
            customBackgrounds_[tool] = *color;
    }

    // These two go through their setters so the stored text comes back in its normal form.
    if (auto text = d.string(backgroundColorKey)) {
        if (auto background = GlobalBackgroundColor::fromStorageValue(*text))
            setGlobalBackground(*background);
    }
    if (auto color = StoredColor::color(d.string(customBackgroundKey)))
        setGlobalCustomBackground(*color);
}

void FloatingToolSettings::write(const QString& key, const QString& text)
{
    defaults_.setString(key, text);
}

void FloatingToolSettings::remove(const QString& key)
{
    defaults_.remove(key);
}

void FloatingToolSettings::setGlobalPosition(FloatingOpeningPosition position)
{
    const bool differs = position != globalPosition_;
    globalPosition_ = position;
    write(openingPositionKey, FloatingOpeningPositions::rawValue(position));
    if (differs)
        emit changed();
}

void FloatingToolSettings::setGlobalCollectionEdge(FloatingCollectionEdge edge)
{
    const bool differs = edge != globalCollectionEdge_;
    globalCollectionEdge_ = edge;
    write(collectionPositionKey, FloatingCollectionEdges::rawValue(edge));
    if (differs)
        emit changed();
}

void FloatingToolSettings::setSurfaceContrast(FloatingSurfaceContrast contrast)
{
    const bool differs = contrast != surfaceContrast_;
    surfaceContrast_ = contrast;
    write(surfaceContrastKey, FloatingSurfaceContrasts::rawValue(contrast));
    if (differs)
        emit changed();
}

void FloatingToolSettings::setBackgroundTint(double tint)
{
    // A value that has to be clamped is first taken as given and then replaced, so observers
    // hear of both steps, as they would of two assignments.
    const bool differs = !(tint == backgroundTint_);
    backgroundTint_ = tint;
    if (differs)
        emit changed();
    const double clamped = clampedTint(tint);
    if (!(clamped == tint)) {
        backgroundTint_ = clamped;
        emit changed();
    }
    defaults_.setDouble(backgroundTintKey, backgroundTint_);
}

void FloatingToolSettings::setNavigationCapsuleSize(NavCapsuleSize size)
{
    const bool differs = size != navigationCapsuleSize_;
    navigationCapsuleSize_ = size;
    write(capsuleSizeKey, NavCapsuleSizes::rawValue(size));
    if (differs)
        emit changed();
}

void FloatingToolSettings::setGlobalBackground(const GlobalBackgroundColor& background)
{
    const bool differs = !(background == globalBackground_);
    globalBackground_ = background;
    write(backgroundColorKey, background.storageValue());
    if (differs)
        emit changed();
}

void FloatingToolSettings::setGlobalCustomBackground(const QColor& color)
{
    const bool differs = color != globalCustomBackground_;
    globalCustomBackground_ = color;
    write(customBackgroundKey, StoredColor::hex(color));
    if (differs)
        emit changed();
}

template <typename Map> void FloatingToolSettings::assignMap(Map& target, const Map& value)
{
    if (target == value)
        return;
    target = value;
    emit changed();
}

void FloatingToolSettings::setPositionChoices(const PositionChoices& choices)
{
    assignMap(positionChoices_, choices);
}
void FloatingToolSettings::setEdgeChoices(const EdgeChoices& choices)
{
    assignMap(edgeChoices_, choices);
}
void FloatingToolSettings::setLastOrigins(const LastOrigins& origins)
{
    assignMap(lastOrigins_, origins);
}
void FloatingToolSettings::setAccentChoices(const AccentChoices& choices)
{
    assignMap(accentChoices_, choices);
}
void FloatingToolSettings::setBackgroundChoices(const BackgroundChoices& choices)
{
    assignMap(backgroundChoices_, choices);
}
void FloatingToolSettings::setCustomBackgrounds(const CustomBackgrounds& backgrounds)
{
    assignMap(customBackgrounds_, backgrounds);
}

FloatingToolSettings::PositionChoice FloatingToolSettings::positionChoice(FloatingToolID tool) const
{
    const auto it = positionChoices_.find(tool);
    if (it != positionChoices_.end())
        return it->second;
    if (opensBelowMenuBar(tool))
        return PositionChoice::custom(FloatingOpeningPosition::belowMenuBar);
    return PositionChoice::tolvaneDefault();
}

void FloatingToolSettings::setPositionChoice(const PositionChoice& choice, FloatingToolID tool)
{
    positionChoices_[tool] = choice;
    emit changed();
    const QString key = toolKey(tool, openingSuffix);
    // For the tools that open below the menu bar, absence means belowMenuBar, so following
    // the global position needs a stored text of its own.
    if (choice.isTolvaneDefault()) {
        if (opensBelowMenuBar(tool))
            write(key, tolvaneDefaultText);
        else
            remove(key);
    } else if (*choice.customValue == FloatingOpeningPosition::belowMenuBar &&
               opensBelowMenuBar(tool)) {
        remove(key);
    } else {
        write(key, FloatingOpeningPositions::rawValue(*choice.customValue));
    }
}

void FloatingToolSettings::setEdgeChoice(const EdgeChoice& choice, FloatingToolID tool)
{
    edgeChoices_[tool] = choice;
    emit changed();
    const QString key = toolKey(tool, collectionSuffix);
    if (choice.isTolvaneDefault())
        remove(key);
    else
        write(key, FloatingCollectionEdges::rawValue(*choice.customValue));
}

FloatingToolSettings::AccentChoice FloatingToolSettings::accentChoice(FloatingToolID tool) const
{
    const auto it = accentChoices_.find(tool);
    return it == accentChoices_.end() ? AccentChoice::tolvaneDefault() : it->second;
}

void FloatingToolSettings::setAccentChoice(const AccentChoice& choice, FloatingToolID tool)
{
    accentChoices_[tool] = choice;
    emit changed();
    const QString key = toolKey(tool, accentSuffix);
    if (choice.isTolvaneDefault())
        remove(key);
    else
        write(key, *choice.customValue);
}

ToolBackgroundChoice FloatingToolSettings::backgroundChoice(FloatingToolID tool) const
{
    const auto it = backgroundChoices_.find(tool);
    return it == backgroundChoices_.end() ? ToolBackgroundChoice::tolvaneDefault : it->second;
}

void FloatingToolSettings::setBackgroundChoice(ToolBackgroundChoice choice, FloatingToolID tool)
{
    backgroundChoices_[tool] = choice;
    emit changed();
    const QString key = toolKey(tool, backgroundSuffix);
    if (choice == ToolBackgroundChoice::tolvaneDefault)
        remove(key);
    else
        write(key, ToolBackgroundChoices::rawValue(choice));
}

QColor FloatingToolSettings::customBackground(FloatingToolID tool) const
{
    const auto it = customBackgrounds_.find(tool);
    return it == customBackgrounds_.end() ? defaultCustomBackground() : it->second;
}

void FloatingToolSettings::setCustomBackground(const QColor& color, FloatingToolID tool)
{
    customBackgrounds_[tool] = color;
    emit changed();
    write(toolKey(tool, customBackgroundSuffix), StoredColor::hex(color));
}

std::optional<Platform::ScreenPoint> FloatingToolSettings::lastOrigin(FloatingToolID tool) const
{
    const auto it = lastOrigins_.find(tool);
    if (it == lastOrigins_.end())
        return std::nullopt;
    return it->second;
}

void FloatingToolSettings::setLastOrigin(Platform::ScreenPoint origin, FloatingToolID tool)
{
    lastOrigins_[tool] = origin;
    emit changed();
    write(toolKey(tool, lastOriginSuffix), pointText(origin));
}

FloatingOpeningPosition FloatingToolSettings::effectivePosition(FloatingToolID tool) const
{
    return positionChoice(tool).customValue.value_or(globalPosition_);
}

FloatingCollectionEdge FloatingToolSettings::effectiveEdge(FloatingToolID tool) const
{
    FloatingCollectionEdge edge = globalCollectionEdge_;
    const auto it = edgeChoices_.find(tool);
    if (it != edgeChoices_.end() && it->second.customValue)
        edge = *it->second.customValue;
    return allowedEdge(edge, tool);
}

FloatingCollectionEdge FloatingToolSettings::defaultEdge(FloatingToolID tool) const
{
    return allowedEdge(globalCollectionEdge_, tool);
}

Theme FloatingToolSettings::theme(FloatingToolID tool) const
{
    const auto choice = accentChoice(tool);
    if (choice.customValue) {
        if (const Theme* theme = Theme::find(*choice.customValue))
            return *theme;
    }
    return ThemeStore::shared().theme();
}

QColor FloatingToolSettings::globalBackgroundColor() const
{
    switch (globalBackground_.kind) {
    case GlobalBackgroundColor::Kind::custom:
        return globalCustomBackground_;
    case GlobalBackgroundColor::Kind::palette:
        if (const Theme* theme = Theme::find(globalBackground_.paletteID))
            return theme->accent();
        break;
    case GlobalBackgroundColor::Kind::sameAsAccent:
        break;
    }
    return ThemeStore::shared().theme().accent();
}

QColor FloatingToolSettings::backgroundColor(FloatingToolID tool) const
{
    switch (backgroundChoice(tool)) {
    case ToolBackgroundChoice::sameAsHighlight:
        return theme(tool).accent();
    case ToolBackgroundChoice::custom:
        return customBackground(tool);
    case ToolBackgroundChoice::tolvaneDefault:
        break;
    }
    return globalBackgroundColor();
}
