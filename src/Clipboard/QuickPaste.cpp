#include "Clipboard/QuickPaste.h"

#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardMonitor.h"
#include "Clipboard/ClipboardPaster.h"
#include "Platform/KeyEvents.h"
#include "Platform/Log.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"

#include <QPointer>

#include <deque>

bool QuickPasteConditions::isSecureInputActive() const
{
    return Platform::keyEvents().isSecureInputActive();
}

bool QuickPasteConditions::isAccessibilityTrusted() const
{
    return Platform::permissions().isAccessibilityTrusted();
}

ScriptedQuickPasteConditions& ScriptedQuickPasteConditions::use()
{
    if (auto* scripted = dynamic_cast<ScriptedQuickPasteConditions*>(&current()))
        return *scripted;
    auto fresh = std::make_shared<ScriptedQuickPasteConditions>();
    auto& conditions = *fresh;
    install(std::move(fresh));
    return conditions;
}

namespace QuickPaste {

namespace {

struct State {
    Links links;
    std::optional<Outcome> lastOutcome;
    // The presses not carried out yet; the front one is running.
    std::deque<std::function<void(std::function<void()> next)>> queue;
};

State& state()
{
    static State s;
    return s;
}

bool isTrusted()
{
    return QuickPasteConditions::current().isAccessibilityTrusted();
}

bool isUnlocked()
{
    const auto& check = state().links.isUnlocked;
    return !check || check();
}

bool reachesUsersClipboard(const ClipboardModel& model)
{
    return QuickPasteKeys::isInstalled() ||
           model.pasteboard().name() == Platform::Pasteboard::generalName;
}

// Shift, Ctrl, Alt and Super of the shortcut itself would turn the paste key into another
// combination, and while the shortcut's own key is down its grab takes every key, ours too:
// wait until they are all let go, 0.6 s at the most.
void waitForModifiersReleased(int checksLeft, std::function<void()> then)
{
    const auto& keys = Platform::keyEvents();
    if (checksLeft == 0 ||
        ((keys.heldModifiers() & Platform::KeyEvents::allModifiers) == 0 && !keys.isAnyKeyDown())) {
        then();
        return;
    }
    ClipboardPaster::wait(modifierCheckMilliseconds,
                          [checksLeft, then = std::move(then)]() mutable {
                              waitForModifiersReleased(checksLeft - 1, std::move(then));
                          });
}

void startNext()
{
    auto& queue = state().queue;
    if (queue.empty())
        return;
    // A copy: a task that ends at once pops itself while still running.
    const auto task = queue.front();
    task([] {
        auto& q = state().queue;
        if (!q.empty())
            q.pop_front();
        startNext();
    });
}

void enqueue(std::function<void(std::function<void()> next)> task)
{
    auto& queue = state().queue;
    queue.push_back(std::move(task));
    if (queue.size() == 1)
        startNext();
}

} // namespace

void configure(Links links)
{
    state().links = std::move(links);
}

void perform(int position)
{
    enqueue([position](std::function<void()> next) {
        ClipboardModel* model = state().links.model ? state().links.model() : nullptr;
        if (!model) {
            next();
            return;
        }
        run(position, *model, [next](Outcome outcome) {
            state().lastOutcome = outcome;
            next();
        });
    });
}

namespace {

// How long a closed password prompt may take to go, in checks of `promptCheckMilliseconds`.
constexpr int promptChecks = 40;
constexpr int promptCheckMilliseconds = 25;

void afterPrompt(int checksLeft, std::function<void()> then)
{
    if (checksLeft == 0 || !QuickPasteConditions::current().isSecureInputActive()) {
        then();
        return;
    }
    ClipboardPaster::wait(promptCheckMilliseconds, [checksLeft, then = std::move(then)]() mutable {
        afterPrompt(checksLeft - 1, std::move(then));
    });
}

} // namespace

void run(int position, ClipboardModel& model, std::function<void(Outcome)> done)
{
    using Kind = Outcome::Kind;
    if (!model.isEnabled())
        return done(Outcome::of(Kind::clipboardOff));
    if (!isUnlocked()) {
        // Nothing is pasted silently: the lock asks for the password as its gate does, and the
        // paste goes on once it is given; a refused or cancelled prompt says why nothing came.
        const auto& unlock = state().links.unlock;
        const auto refused = [done, position] {
            Platform::log().info(QStringLiteral("clipboard"),
                                 QStringLiteral("Quick paste %1 pasted nothing: the clipboard "
                                                "is locked and was not unlocked")
                                     .arg(position));
            done(Outcome::of(Kind::locked));
        };
        if (!unlock)
            return refused();
        QPointer<ClipboardModel> self(&model);
        unlock([self, position, done, refused](bool unlocked) {
            if (!self || !unlocked || !isUnlocked())
                return refused();
            // The prompt had the keyboard, and holds secure input until it is gone; the paste
            // goes where the user was typing once it is.
            afterPrompt(promptChecks, [self, position, done] {
                ClipboardPaster::handKeyboardBack([self, position, done] {
                    if (self)
                        run(position, *self, done);
                    else
                        done(Outcome::of(Outcome::Kind::empty));
                });
            });
        });
        return;
    }
    const auto items = history(model);
    if (position < 0 || position >= items.size())
        return done(Outcome::of(Kind::empty));
    if (QuickPasteConditions::current().isSecureInputActive())
        return done(Outcome::of(Kind::secureInput));
    if (!isTrusted())
        return done(Outcome::of(Kind::noAccessibility));
    if (!reachesUsersClipboard(model))
        return done(Outcome::of(Kind::privateClipboard));
    const ClipItemPtr item = items[position];
    QPointer<ClipboardModel> self(&model);
    model.pasteWithoutDisturbingClipboard(
        item,
        [self](std::function<void()> pasted) {
            if (self)
                QuickPasteKeys::current().paste(self->pasteboard(), std::move(pasted));
            else
                pasted();
        },
        [done, uuid = item->uuid()] {
            done({Kind::pasted, uuid});
        });
}

void settle(std::function<void()> done)
{
    enqueue([done](std::function<void()> next) {
        if (done)
            done();
        next();
    });
}

std::optional<Outcome> lastOutcome()
{
    return state().lastOutcome;
}

QList<ClipItemPtr> history(const ClipboardModel& model)
{
    // The model keeps its records newest first.
    return model.newest(historyCount);
}

bool isAvailable(const ClipboardModel& model)
{
    return model.isEnabled() && isUnlocked() && reachesUsersClipboard(model) && isTrusted();
}

bool isAvailable()
{
    ClipboardModel* model = state().links.model ? state().links.model() : nullptr;
    return model && isAvailable(*model);
}

QHash<QUuid, QuickPasteLabel> labels(const QList<ClipItemPtr>& items, const ClipboardModel& model)
{
    QHash<QUuid, QuickPasteLabel> result;
    if (items.isEmpty())
        return result;
    if (reachesUsersClipboard(model)) {
        const auto& payload = model.clipboardPayload();
        if (payload && items.first()->matches(*payload))
            result.insert(items.first()->uuid(), QuickPasteLabel::commandV());
    }
    const auto& shortcut = state().links.activeShortcut;
    if (!shortcut || !isAvailable(model))
        return result;
    for (int n = 1; n <= 9 && n < items.size(); ++n) {
        if (auto label = shortcut(n))
            result.insert(items[n]->uuid(), *label);
    }
    return result;
}

void resetForTesting()
{
    state() = State{};
    QuickPasteConditions::install(nullptr);
    QuickPasteKeys::install(nullptr);
}

} // namespace QuickPaste

void QuickPasteKeys::paste(Platform::PasteboardBoard&, std::function<void()> done)
{
    // No hand-back: a shortcut leaves the keyboard where the user types.
    QuickPaste::waitForModifiersReleased(QuickPaste::modifierChecks,
                                         [done] { ClipboardPaster::postPasteKeys(done); });
}
