#pragma once

#include "AppSupport/Installed.h"
#include "Platform/Geometry.h"

#include <QList>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

// Whether a tool's window is on the active Space, as the tool hosts ask it: the window system's
// answer by default; the self-check installs a `ScriptedFloatingToolSpaces` to put windows on
// Spaces of its own. Main thread only.
class FloatingToolSpaces : public Installed<FloatingToolSpaces> {
public:
    virtual ~FloatingToolSpaces() = default;
    virtual bool isOnActiveSpace(const QWidget* window) const;
};

// Spaces whose answer for each window is given.
class ScriptedFloatingToolSpaces final : public FloatingToolSpaces {
public:
    explicit ScriptedFloatingToolSpaces(std::function<bool(const QWidget* window)> onActive)
        : onActive_(std::move(onActive))
    {}
    bool isOnActiveSpace(const QWidget* window) const override { return onActive_(window); }

private:
    std::function<bool(const QWidget* window)> onActive_;
};

// The navigation capsule's panel, which never counts as covering a tool: none by default; the
// navigation installs its own, and tests a `FixedFloatingCapsulePanel`. Main thread only.
class FloatingCapsulePanel : public Installed<FloatingCapsulePanel> {
public:
    virtual ~FloatingCapsulePanel() = default;
    virtual const QWidget* panel() const { return nullptr; }
};

// A capsule panel that is the given widget for as long as it lives.
class FixedFloatingCapsulePanel final : public FloatingCapsulePanel {
public:
    explicit FixedFloatingCapsulePanel(const QWidget* panel) : panel_(const_cast<QWidget*>(panel))
    {}
    const QWidget* panel() const override { return panel_; }

private:
    QPointer<QWidget> panel_;
};

// Panels outside the tool hosts that a tool opening clear of the others keeps clear of too: none
// by default; the floating dock installs its own, whose frame (share column included) counts
// while it shows. Main thread only.
class FloatingKeptClearPanels : public Installed<FloatingKeptClearPanels> {
public:
    virtual ~FloatingKeptClearPanels() = default;
    // Composition frames in the y-up screen space.
    virtual QList<Platform::ScreenRect> frames() const { return {}; }
};
