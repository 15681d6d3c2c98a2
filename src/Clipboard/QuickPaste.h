#pragma once

// Quick paste: the global shortcuts 1 to 9 paste one of the newest history items straight
// where the user is typing, without opening a panel, one press after another in the order of
// the presses. Also which paste hint each card shows (`labels`). The app hands in its model,
// the clipboard's privacy lock and the active quick-paste shortcuts (floors above this one).
// Main thread only.

#include "AppSupport/Installed.h"
#include "Clipboard/ClipItem.h"
#include "Clipboard/QuickPasteLabel.h"
#include "Platform/Pasteboard.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

class ClipboardModel;

// What pastes the item quick paste has put on `board`: the paste keys, once the shortcut's own
// keys are let go, by default; the self-check and tests install a `ScriptedQuickPasteKeys` that
// reads the board itself, so that while one is installed a private pasteboard pastes too. `done`
// restores the board. Main thread only.
class QuickPasteKeys : public Installed<QuickPasteKeys> {
public:
    virtual ~QuickPasteKeys() = default;
    virtual void paste(Platform::PasteboardBoard& board, std::function<void()> done);
};

// Keys that hand the board to `pastes` in place of pressing anything.
class ScriptedQuickPasteKeys final : public QuickPasteKeys {
public:
    using Pastes =
        std::function<void(Platform::PasteboardBoard& board, std::function<void()> done)>;
    explicit ScriptedQuickPasteKeys(Pastes pastes) : pastes_(std::move(pastes)) {}
    void paste(Platform::PasteboardBoard& board, std::function<void()> done) override
    {
        pastes_(board, std::move(done));
    }

private:
    Pastes pastes_;
};

// What quick paste asks before it presses anything: whether secure input is on (a password
// field would take the paste) and whether Tolvane may press keys in another app. By default the
// system answers; the self-check installs a `ScriptedQuickPasteConditions` to reach each refusal.
// Main thread only.
class QuickPasteConditions : public Installed<QuickPasteConditions> {
public:
    virtual ~QuickPasteConditions() = default;
    virtual bool isSecureInputActive() const;
    virtual bool isAccessibilityTrusted() const;
};

// Answers set by a check, each left unset answered by the system.
class ScriptedQuickPasteConditions final : public QuickPasteConditions {
public:
    std::optional<bool> secureInput;
    std::optional<bool> trusted;

    // The scripted conditions in place, installed first when none are.
    static ScriptedQuickPasteConditions& use();

    bool isSecureInputActive() const override
    {
        return secureInput.value_or(QuickPasteConditions::isSecureInputActive());
    }
    bool isAccessibilityTrusted() const override
    {
        return trusted.value_or(QuickPasteConditions::isAccessibilityTrusted());
    }
};

namespace QuickPaste {

inline constexpr int historyCount = 10;
inline constexpr int modifierChecks = 40;
inline constexpr int modifierCheckMilliseconds = 15;

struct Outcome {
    enum class Kind {
        pasted,
        empty,
        secureInput,
        noAccessibility,
        clipboardOff,
        locked,
        privateClipboard
    };
    Kind kind = Kind::empty;
    QUuid pasted; // the item's uuid, for `pasted`
    bool operator==(const Outcome&) const = default;
    static Outcome of(Kind kind) { return {kind, {}}; }
};

// What quick paste reaches above its floor; each part may be missing (no model: nothing to
// paste; no lock: unlocked; no shortcut: no label).
struct Links {
    std::function<ClipboardModel*()> model;
    std::function<bool()> isUnlocked;
    // The combination of quick paste N (1…9) while that shortcut is active.
    std::function<std::optional<QuickPasteLabel>(int number)> activeShortcut;
    // Asks for the password that unlocks the clipboard, as the lock's gate does when it shows
    // (the same prompt, "Unlock Clipboard"); `done` hears whether it worked. Missing: a locked
    // clipboard pastes nothing.
    std::function<void(std::function<void(bool unlocked)> done)> unlock;
};
void configure(Links links);

// Queues quick paste `position` (1 pastes the second newest item) after the ones before it.
void perform(int position);
void run(int position, ClipboardModel& model, std::function<void(Outcome)> done);
// `done` once every queued quick paste has finished.
void settle(std::function<void()> done);
std::optional<Outcome> lastOutcome();

// The newest items, pinned or not.
QList<ClipItemPtr> history(const ClipboardModel& model);
bool isAvailable();
bool isAvailable(const ClipboardModel& model);
// The paste hint of the cards: Ctrl+V on the newest when it is what the clipboard holds, and
// the shortcut that would paste each of the next nine.
QHash<QUuid, QuickPasteLabel> labels(const QList<ClipItemPtr>& items, const ClipboardModel& model);

void resetForTesting();

} // namespace QuickPaste
