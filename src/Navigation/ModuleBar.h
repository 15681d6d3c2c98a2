#pragma once

#include "Floating/StatusItems/OwnModule.h"
#include "Platform/DragMonitor.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Platform {
class StatusBarButton;
class StatusItem;
} // namespace Platform

inline size_t qHash(OwnModule module, size_t seed = 0)
{
    return qHash(int(module), seed);
}

// One menu-bar icon per tool, in runs that are neither the shipping app nor a prototype (those
// show the capsule navigation instead). Each icon follows its tool's switch and the Shelf tier
// of its own item, four of them carry a live text (the most urgent timer, the pinned currency
// pair, the number of KavoDock items, the temperature), a click opens the tool's list panel
// under the icon, and, outside test isolation, a drag that starts anywhere pops up the KavoDock
// panel. `open` also serves the Shelf in every run; there it opens the floating tools.
//
// The texts are refreshed when the app says their source changed (nothing polls); the app
// hands in what it knows of the tools through the members below, as this floor may not reach
// the app model. Main thread only.
class ModuleBar final : public QObject {
    Q_OBJECT
public:
    // A drag text longer than this is no Shelf tile and is not parsed.
    static constexpr qsizetype maxDragStringBytes = 4096;

    struct Module {
        OwnModule module;
        QString symbol;
        QString description;
    };
    // The modules that get an icon, in the order they are made.
    static const QList<Module>& modules();

    static ModuleBar& shared();
    static void resetSharedForTesting();

    void configure(QObject* appModel);
    bool isConfigured() const { return !appModel_.isNull(); }
    void applyVisibility();
    void applyKavoDockDragMonitor();
    bool isWatchingDrags() const { return dragMonitor_ && dragMonitor_->isRunning(); }

    // Opens or closes the module's panel; `button` is the clicked icon, none from the Shelf.
    void open(OwnModule module, const Platform::StatusBarButton* button);
    void clicked(const Platform::StatusBarButton& button);

    bool isModuleEnabled(OwnModule module) const;
    bool shouldShowIcon(OwnModule module) const;
    Platform::StatusItem* item(OwnModule module) const { return items_.value(module); }

    // Sets the Timer icon's title: one space and the most urgent session's text, or empty.
    void updateTimerIcon();
    void updateCurrencyIcon();
    // Also shows the KavoDock icon while the dock holds items.
    void updateKavoDockIcon();
    // Also sets the weather icon's image from the current conditions.
    void updateWeatherIcon();
    const QString& timerIconTitle() const { return timerIconTitle_; }

    // What the app hands in. Unset texts are empty, unset counts zero, unset tiers visible.
    std::function<std::optional<QString>()> timerIconText;
    std::function<std::optional<QString>()> currencyIconText;
    std::function<int()> kavoDockItemCount;
    std::function<bool()> kavoDockEnabled;
    struct Weather {
        QString symbolName;
        QString title; // begins with its own space
    };
    std::function<std::optional<Weather>()> weather;
    // Whether the Shelf keeps the module's own icon in its visible tier.
    std::function<bool(OwnModule)> tierIsVisible;
    // The list panels of other runs: toggled under `button`, or centred without one.
    std::function<void(OwnModule, const Platform::StatusBarButton*)> toggleListPanel;
    // The floating KavoDock of the shipping app, and the KavoDock panel a drag pops up.
    std::function<void()> restoreFloatingKavoDock;
    std::function<void()> showKavoDockForDrag;
    // Whether a drag's text is a Shelf tile being moved (such a drag pops nothing up).
    std::function<bool(const QString&)> isInternalShelfDrag;

private:
    void setTitle(OwnModule module, const QString& title);
    void startDragMonitor();
    void stopDragMonitor();
    void dragStarted();

    QPointer<QObject> appModel_;
    QHash<OwnModule, Platform::StatusItem*> items_;
    QString timerIconTitle_;
    std::unique_ptr<Platform::DragMonitor> dragMonitor_;
};
