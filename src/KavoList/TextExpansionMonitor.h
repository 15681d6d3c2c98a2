#pragma once

// Expands snippet shortcuts wherever the user types. It listens to the display's key presses
// (listen-only: X11 passes every key on to the app, so the trigger has already arrived there),
// keeps the word typed since the last boundary, and when a trigger ends a word that is a
// shortcut it has the word and the trigger replaced by the snippet and the trigger.
// Short plain text is typed by the input tap, as one piece for the user's typing: keys typed
// after the trigger that reached the app first are taken out and typed again after the snippet,
// none lands inside it, and Shift or Caps Lock held by the user do not change it; when a key
// since the trigger cannot be typed again (a click, an arrow, a chord) the text stays as
// typed. Formatted text, images and longer or multi-line text are pasted through the clipboard,
// which comes back afterwards, once the user has let go of every key (waiting at most 1 s; a
// key or a click in the meantime drops the paste); then the trigger is typed again. Our own
// typing is never read back. A plain snippet the tap can type is decided on the tap's own
// thread, from a copy of the word and of the snippets' lookup that the model hands over
// whenever the snippets change, so its keys go out without a hop to the main thread and
// back; everything else (and a tap that cannot decide there) goes through the main thread.
// Owned by the KavoList model, which starts and stops it. Main thread.

#include "KavoListKit/TextExpansionEngine.h"
#include "Platform/InputTap.h"
#include "Platform/Pasteboard.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// What a typed shortcut expands to: a text to type, or a pasteboard writer to paste.
struct ReplacementExpansion {
    enum class Kind { text, paste };
    Kind kind = Kind::text;
    QString text;
    std::function<void(Platform::PasteboardBoard&)> write;

    static ReplacementExpansion typed(QString text) { return {Kind::text, std::move(text), {}}; }
    static ReplacementExpansion pasted(std::function<void(Platform::PasteboardBoard&)> write)
    {
        return {Kind::paste, {}, std::move(write)};
    }
};

class TextExpansionMonitor : public QObject {
    Q_OBJECT
public:
    using Writer = std::function<void(Platform::PasteboardBoard&)>;
    using Lookup = std::function<std::optional<ReplacementExpansion>(const QString&)>;
    // Pastes the writer's content and calls `done` once the paste keys went out.
    using Paste = std::function<void(Writer write, std::function<void()> done)>;
    // The text a typed shortcut stands for when it is a plain text snippet; none for anything
    // else (no snippet, or one to paste). Called on the tap's thread: it reads only what it
    // holds, a copy of the snippets made on the main thread.
    using TypedLookup = std::function<std::optional<QString>(const QString&)>;

    // Longer texts, and texts with a line break or a tab, are pasted rather than typed.
    static constexpr int longestTypedText = 256;
    static constexpr int modifierWaitMilliseconds = 1000;
    static constexpr int modifierCheckMilliseconds = 20;

    explicit TextExpansionMonitor(QObject* parent = nullptr);
    ~TextExpansionMonitor() override;

    // Keeps both functions (also while running) and starts listening unless it is already;
    // false when the display offers no way to listen (the model tries again later).
    bool start(Lookup lookup, Paste paste);
    // The lookup the tap's thread uses from now on (the model hands a new one whenever the
    // snippets change); none leaves every shortcut to the main thread.
    void setTypedLookup(TypedLookup lookup);
    // Whether a snippet is typed key by key rather than pasted.
    static bool isTypeable(const QString& text);
    // Stops listening, empties the word and drops an expansion not yet sent.
    void stop();
    bool isRunning() const { return token_ != 0; }
    const QString& buffer() const { return engine_.buffer(); }
    // A paste expansion waits for the modifiers to be let go.
    bool hasPendingExpansion() const { return pending_.has_value(); }

    // One press from the tap, on the main thread (tests hand presses in here).
    void handle(const Platform::InputTap::Press& press, const Platform::InputTap::Typed& typed);

    // Steps the panels aside before the system asks; X11 has nothing to ask.
    static void requestAccess();
    static void openAccessibilitySettings();

signals:
    // An expansion's keys went out (tests and diagnostics).
    void expanded();
    // A typed expansion was left out and the text left as typed.
    void leftOut();

private:
    struct Pending {
        quint64 after = 0;
        int characters = 0;
        QString trigger;
        ReplacementExpansion expansion;
        int checksLeft = 0;
        int generation = 0;
    };
    // What the tap's thread keeps for one listening run: its own copy of the word, followed
    // press by press as the main thread's is, and the lookup.
    struct TapSide {
        TextExpansionEngine engine;
        std::atomic<bool> on{true};
        std::mutex lock;
        std::shared_ptr<const TypedLookup> lookup;
    };
    // On the tap's thread.
    static std::optional<Platform::InputTap::QuickReplacement>
    decide(const QPointer<TextExpansionMonitor>& self, TapSide& side,
           const Platform::InputTap::Press& press, const Platform::InputTap::Typed& typed);
    // Hands one press to a word and says what trigger it made, the same on both threads.
    static std::optional<TextExpansionEngine::Trigger>
    follow(TextExpansionEngine& engine, const Platform::InputTap::Press& press,
           const Platform::InputTap::Typed& typed);
    // Logged and told once the tap says whether a typed snippet went out.
    void reportTyped(bool sent);
    void whenModifiersReleased();
    void send(const Pending& pending);
    // Has the tap put the replacement in; `then` runs on the main thread with its answer.
    void replace(const Platform::InputTap::Replacement& replacement,
                 std::function<void(bool)> then);

    TextExpansionEngine engine_;
    Lookup lookup_;
    Paste paste_;
    std::shared_ptr<const TypedLookup> typedLookup_;
    std::shared_ptr<TapSide> tapSide_;
    int token_ = 0;
    std::optional<Pending> pending_;
    int generation_ = 0;
};
