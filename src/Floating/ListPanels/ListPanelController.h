#pragma once

#include "AppSupport/SettingsTab.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Platform/Geometry.h"
#include "Platform/Screens.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// Opens and closes one tool's list panel: under its status item or in the middle of the
// screen holding the pointer. The tools' own controllers (clipboard, calculator, timer, world
// clock ...) are built on it: each gives its name, its panel size, a content factory, the
// settings page it opens and, for a tool that has a floating window, the floating tool it
// stands for. In the runs with floating tools such a tool has no list panel: the controller
// then toggles the tool's floating host instead. The panel is made on first use, from content
// the factory makes once, and kept (hidden, never destroyed) afterwards. Every list panel with a
// page opens it on Ctrl+Comma before its own key handler sees the key. Main thread only.
class ListPanelController : public QObject {
    Q_OBJECT
public:
    // Makes the panel's content; it adds any privacy gate itself. Handed the app model the
    // controller was configured with.
    using ContentFactory = std::function<QWidget*(QObject* appModel)>;
    using KeyHandler = ListPanel::KeyHandler;

    // The gap between a status item's bottom edge and the panel's top edge.
    static constexpr double gapBelowButton = 4;

    // `name` is the name the stop message gives ("<name> used before configure(appModel:)");
    // `settingsPage` is the page Ctrl+Comma opens, none for a panel without one.
    ListPanelController(QString name, QSize size,
                        std::optional<FloatingToolID> floatingTool = std::nullopt,
                        std::optional<SettingsTab> settingsPage = std::nullopt,
                        QObject* parent = nullptr);
    ~ListPanelController() override;

    // Keeps the app model weakly; the app delegate calls it once at launch.
    void configure(QObject* appModel);
    bool isConfigured() const { return !appModel_.isNull(); }
    QObject* appModel() const { return appModel_; }
    const QString& name() const { return name_; }
    QSize size() const { return size_; }
    std::optional<FloatingToolID> floatingTool() const { return floatingTool_; }
    std::optional<SettingsTab> settingsPage() const { return settingsPage_; }

    // The settings shortcut of every list panel, as its footer's Settings control names it:
    // Ctrl+Comma, the keypad's comma too, with no other modifier held.
    static bool isSettingsShortcut(const QKeyEvent& event);
    // Hides the panel, then opens the settings window at its page (through the opener the app
    // installs, Floating/Panels/FloatingTools.h); nothing for a panel without a page.
    void openSettingsEverywhere();

    // Read when the panel is made (the factory) or a key arrives (the handler), so they may
    // be set at any time before.
    ContentFactory makeContent;
    KeyHandler keyHandler;

    // Toggles the panel under the status item whose frame (y-up) is given; a status item
    // without a frame leaves the panel where it was.
    void toggle(const std::optional<Platform::ScreenRect>& button);
    // Toggles the panel in the middle of the visible frame of the screen holding the pointer.
    void toggleCentered();
    // Hides the panel; in the shipping app and prototype launches closes the floating tool.
    void hide();

    // The panel when it was made.
    ListPanel* panel() const { return panel_; }
    // The panel, made when needed, not shown (a panel that opens for a drag, not for a click).
    ListPanel* ensurePanel();
    bool isShown() const;
    // Whether toggles go to the floating host (shipping app or prototype launch).
    bool usesFloatingHost() const;

    // The origin that puts a panel of `size` right-aligned with `button`, its top edge
    // `gapBelowButton` below the button's bottom edge.
    static Platform::ScreenPoint originBelow(const Platform::ScreenRect& button, QSize size);
    // The origin that centres a panel of `size` in the visible frame of the screen holding
    // `pointer`, else the first screen; none without a screen.
    static std::optional<Platform::ScreenPoint>
    centredOrigin(const QList<Platform::Screens::Screen>& screens, Platform::ScreenPoint pointer,
                  QSize size);

    // Drops the panel and the app model (tests only).
    void resetForTesting();

signals:
    void panelShown();

private:
    void toggleFloatingHost();
    // Shown: ordered out and true. Otherwise the panel, made when needed.
    bool hideIfShown();
    ListPanel* makePanel();
    void present();

    QString name_;
    QSize size_;
    std::optional<FloatingToolID> floatingTool_;
    std::optional<SettingsTab> settingsPage_;
    QPointer<QObject> appModel_;
    QPointer<ListPanel> panel_;
};
