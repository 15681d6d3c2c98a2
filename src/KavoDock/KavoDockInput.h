#pragma once

#include "AppSupport/Installed.h"
#include "Platform/Geometry.h"

#include <QDrag>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// What a drag that has just started in another program carries, as far as the dock asks.
struct KavoDockDragOffer {
    // The pasteboard's types; none when there is no pasteboard to ask.
    std::optional<QStringList> types;
    // Whether the dock takes what the drag carries.
    bool supported = false;
};

// The user's hands as the dock sees them: the left button, the pointer, Alt at a drag's end, the
// drag loop of a tile and what a system drag carries. The real answers come from Platform and
// Qt; the self-check runner and tests install a `ScriptedKavoDockInput` instead. Main thread
// only.
class KavoDockInput : public Installed<KavoDockInput> {
public:
    virtual ~KavoDockInput() = default;

    virtual bool leftButtonDown() const;
    virtual Platform::ScreenPoint pointer() const;
    virtual bool altHeld() const;
    // Runs the drag and returns what the drop did with it.
    virtual Qt::DropAction exec(QDrag& drag);
    virtual KavoDockDragOffer dragOffer() const;
    // The drag's text when it is short enough to be a Shelf tile on the move.
    virtual std::optional<QString> dragText() const;
};

// Input whose answers are given: each one set replaces the real answer, the others stay real. A
// scripted button also means the drag it holds is one the dock takes, whatever the system's
// pasteboard says, as the self-check's drags carry nothing on it.
class ScriptedKavoDockInput final : public KavoDockInput {
public:
    ScriptedKavoDockInput() = default;
    // The self-check's hands: a pointer and a left button it moves itself.
    ScriptedKavoDockInput(std::function<Platform::ScreenPoint()> pointer,
                          std::function<bool()> button)
        : buttonDown(std::move(button)), pointerAt(std::move(pointer))
    {}

    std::function<bool()> buttonDown;
    std::function<Platform::ScreenPoint()> pointerAt;
    std::function<bool()> altDown;
    std::function<Qt::DropAction(QDrag&)> runDrag;

    bool leftButtonDown() const override;
    Platform::ScreenPoint pointer() const override;
    bool altHeld() const override;
    Qt::DropAction exec(QDrag& drag) override;
    KavoDockDragOffer dragOffer() const override;
    std::optional<QString> dragText() const override;
};
