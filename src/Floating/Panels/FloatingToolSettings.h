#pragma once

#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolChoices.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Platform/Geometry.h"
#include "Platform/Screens.h"

#include <QColor>
#include <QObject>

#include <map>
#include <optional>

namespace Platform {
class UserDefaults;
}

// The user's choices for the floating tools: where a utility opens, which edge a collection
// sits along, highlight and background colours, surface contrast, tint strength, capsule
// size and each tool's remembered position. Loaded from user defaults once, at creation;
// every change made through it writes its key at once. The hosts, the surface, the position
// controls and the settings views read it; main thread only.
class FloatingToolSettings final : public QObject {
    Q_OBJECT
public:
    using PositionChoice = FloatingToolChoice<FloatingOpeningPosition>;
    using EdgeChoice = FloatingToolChoice<FloatingCollectionEdge>;
    using AccentChoice = FloatingToolChoice<QString>;
    using PositionChoices = std::map<FloatingToolID, PositionChoice>;
    using EdgeChoices = std::map<FloatingToolID, EdgeChoice>;
    using LastOrigins = std::map<FloatingToolID, Platform::ScreenPoint>;
    using AccentChoices = std::map<FloatingToolID, AccentChoice>;
    using BackgroundChoices = std::map<FloatingToolID, ToolBackgroundChoice>;
    using CustomBackgrounds = std::map<FloatingToolID, QColor>;

    explicit FloatingToolSettings(Platform::UserDefaults& defaults, QObject* parent = nullptr);

    // The instance over the standard user defaults, made on first use.
    static FloatingToolSettings& shared();
    static void resetSharedForTesting();
    // Opaque sRGB 94, 140, 199.
    static QColor defaultCustomBackground();
    // The first screen whose frame holds the pointer, else the main one; none without screens.
    static std::optional<Platform::Screens::Screen> screenWithPointer();

    // The per-tool key: "floatingTools." + raw value + suffix.
    static QString toolKey(FloatingToolID tool, const QString& suffix);
    // The stored text of a remembered origin, "{x, y}", and its strict reading: anything but
    // two finite numbers in that form is no origin at all.
    static QString pointText(Platform::ScreenPoint point);
    static std::optional<Platform::ScreenPoint> pointFromText(const QString& text);

    Platform::UserDefaults& defaults() const { return defaults_; }

    // Global properties: every assignment writes its key; observers hear of real changes only.
    FloatingOpeningPosition globalPosition() const { return globalPosition_; }
    void setGlobalPosition(FloatingOpeningPosition position);
    FloatingCollectionEdge globalCollectionEdge() const { return globalCollectionEdge_; }
    void setGlobalCollectionEdge(FloatingCollectionEdge edge);
    FloatingSurfaceContrast surfaceContrast() const { return surfaceContrast_; }
    void setSurfaceContrast(FloatingSurfaceContrast contrast);
    double backgroundTint() const { return backgroundTint_; }
    // Clamped into 0...1; a value that is not a finite number counts as 0.
    void setBackgroundTint(double tint);
    NavCapsuleSize navigationCapsuleSize() const { return navigationCapsuleSize_; }
    void setNavigationCapsuleSize(NavCapsuleSize size);
    GlobalBackgroundColor globalBackground() const { return globalBackground_; }
    void setGlobalBackground(const GlobalBackgroundColor& background);
    QColor globalCustomBackground() const { return globalCustomBackground_; }
    void setGlobalCustomBackground(const QColor& color);

    // Whole maps: assigning one notifies when it differs and writes nothing (the self-check
    // saves and restores them this way).
    const PositionChoices& positionChoices() const { return positionChoices_; }
    void setPositionChoices(const PositionChoices& choices);
    const EdgeChoices& edgeChoices() const { return edgeChoices_; }
    void setEdgeChoices(const EdgeChoices& choices);
    const LastOrigins& lastOrigins() const { return lastOrigins_; }
    void setLastOrigins(const LastOrigins& origins);
    const AccentChoices& accentChoices() const { return accentChoices_; }
    void setAccentChoices(const AccentChoices& choices);
    const BackgroundChoices& backgroundChoices() const { return backgroundChoices_; }
    void setBackgroundChoices(const BackgroundChoices& choices);
    const CustomBackgrounds& customBackgrounds() const { return customBackgrounds_; }
    void setCustomBackgrounds(const CustomBackgrounds& backgrounds);

    // One tool's entry: stored in the map (always notifying) and written or removed.
    PositionChoice positionChoice(FloatingToolID tool) const;
    void setPositionChoice(const PositionChoice& choice, FloatingToolID tool);
    void setEdgeChoice(const EdgeChoice& choice, FloatingToolID tool);
    AccentChoice accentChoice(FloatingToolID tool) const;
    void setAccentChoice(const AccentChoice& choice, FloatingToolID tool);
    ToolBackgroundChoice backgroundChoice(FloatingToolID tool) const;
    void setBackgroundChoice(ToolBackgroundChoice choice, FloatingToolID tool);
    QColor customBackground(FloatingToolID tool) const;
    void setCustomBackground(const QColor& color, FloatingToolID tool);
    std::optional<Platform::ScreenPoint> lastOrigin(FloatingToolID tool) const;
    // A remembered origin is never removed, only replaced.
    void setLastOrigin(Platform::ScreenPoint origin, FloatingToolID tool);

    // Effective values.
    FloatingOpeningPosition effectivePosition(FloatingToolID tool) const;
    FloatingCollectionEdge effectiveEdge(FloatingToolID tool) const;
    // The global edge mapped onto the tool's allowed edges, as a settings menu shows it.
    FloatingCollectionEdge defaultEdge(FloatingToolID tool) const;
    Theme theme(FloatingToolID tool) const;
    QColor globalBackgroundColor() const;
    // The background a tool's views draw on.
    QColor backgroundColor(FloatingToolID tool) const;

signals:
    void changed();

private:
    void load();
    void write(const QString& key, const QString& text);
    void remove(const QString& key);
    template <typename Map> void assignMap(Map& target, const Map& value);

    Platform::UserDefaults& defaults_;
    FloatingOpeningPosition globalPosition_ = FloatingOpeningPosition::center;
    FloatingCollectionEdge globalCollectionEdge_ = FloatingCollectionEdge::top;
    FloatingSurfaceContrast surfaceContrast_ = FloatingSurfaceContrast::balanced;
    double backgroundTint_ = 0.5;
    NavCapsuleSize navigationCapsuleSize_ = NavCapsuleSize::medium;
    PositionChoices positionChoices_;
    EdgeChoices edgeChoices_;
    LastOrigins lastOrigins_;
    AccentChoices accentChoices_;
    BackgroundChoices backgroundChoices_;
    CustomBackgrounds customBackgrounds_;
    GlobalBackgroundColor globalBackground_;
    QColor globalCustomBackground_;
};
