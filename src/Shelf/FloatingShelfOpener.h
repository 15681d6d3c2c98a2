#pragma once

#include "AppSupport/Installed.h"
#include "ShelfKit/MenuBarItemID.h"

#include <functional>
#include <memory>
#include <utility>

// What opening one of the Shelf's items does: the real one asks the organizer to open it; the
// self-checks and tests install a `ScriptedFloatingShelfOpener` that only notes it. Main thread
// only.
class FloatingShelfOpener : public Installed<FloatingShelfOpener> {
public:
    virtual ~FloatingShelfOpener() = default;

    virtual void open(const MenuBarItemID& id);
};

// An opener that hands each item to `opens` instead of opening it.
class ScriptedFloatingShelfOpener final : public FloatingShelfOpener {
public:
    explicit ScriptedFloatingShelfOpener(std::function<void(const MenuBarItemID&)> opens)
        : opens_(std::move(opens))
    {}

    void open(const MenuBarItemID& id) override;

private:
    std::function<void(const MenuBarItemID&)> opens_;
};
