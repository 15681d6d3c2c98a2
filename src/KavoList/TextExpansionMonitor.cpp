#include "KavoList/TextExpansionMonitor.h"

#include "Clipboard/ClipboardPaster.h"
#include "Platform/InputTap.h"
#include "Platform/KeyEvents.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QPointer>
#include <QThread>

TextExpansionMonitor::TextExpansionMonitor(QObject* parent) : QObject(parent) {}

TextExpansionMonitor::~TextExpansionMonitor()
{
    stop();
}

bool TextExpansionMonitor::start(Lookup lookup, Paste paste)
{
    lookup_ = std::move(lookup);
    paste_ = std::move(paste);
    if (token_)
        return true;
    QPointer<TextExpansionMonitor> self(this);
    // A word of its own for each listening run, empty as the main thread's is at the start.
    auto side = std::make_shared<TapSide>();
    side->lookup = typedLookup_;
    tapSide_ = side;
    token_ = Platform::inputTap().subscribeTextDeciding(
        [self](const Platform::InputTap::Press& press, const Platform::InputTap::Typed& typed) {
            // The tap's thread: the press goes on to the main thread and no further.
            if (!self)
                return;
            if (QThread::currentThread() == self->thread()) {
                self->handle(press, typed);
                return;
            }
            QMetaObject::invokeMethod(
                self.data(),
                [self, press, typed] {
                    if (self && self->isRunning())
                        self->handle(press, typed);
                },
                Qt::QueuedConnection);
        },
        [self, side](const Platform::InputTap::Press& press,
                     const Platform::InputTap::Typed& typed) {
            return decide(self, *side, press, typed);
        });
    if (!token_)
        tapSide_.reset();
    // A new window holding the keyboard is told by the tap too, among the presses (`Press::
    // focusChanged`, handled as a click is): the word typed so far was typed elsewhere.
    return token_ != 0;
}

void TextExpansionMonitor::stop()
{
    // The tap's thread may be deciding on a press right now: it asks for nothing from here on.
    if (tapSide_)
        tapSide_->on = false;
    tapSide_.reset();
    if (token_)
        Platform::inputTap().unsubscribe(token_);
    token_ = 0;
    engine_.reset();
    pending_.reset();
    ++generation_;
}

void TextExpansionMonitor::setTypedLookup(TypedLookup lookup)
{
    typedLookup_ = lookup ? std::make_shared<const TypedLookup>(std::move(lookup)) : nullptr;
    if (tapSide_) {
        std::lock_guard guard(tapSide_->lock);
        tapSide_->lookup = typedLookup_;
    }
}

bool TextExpansionMonitor::isTypeable(const QString& text)
{
    return text.size() <= longestTypedText && !text.contains(u'\n') && !text.contains(u'\r') &&
           !text.contains(u'\t');
}

std::optional<TextExpansionEngine::Trigger>
TextExpansionMonitor::follow(TextExpansionEngine& engine, const Platform::InputTap::Press& press,
                             const Platform::InputTap::Typed& typed)
{
    using KeyKind = Platform::InputTap::KeyKind;
    if (!press.isKey) {
        engine.reset();
        return std::nullopt;
    }
    TextExpansionEngine::KeyPress key;
    key.chord = typed.chord;
    key.text = typed.text;
    if (press.key == KeyKind::backSpace)
        key.kind = TextExpansionEngine::KeyPress::Kind::backSpace;
    else if (press.key == KeyKind::modifier)
        key.kind = TextExpansionEngine::KeyPress::Kind::modifier;
    else if (typed.text.isEmpty() && !typed.composing)
        key.kind = TextExpansionEngine::KeyPress::Kind::noText;
    return engine.keyPressed(key);
}

std::optional<Platform::InputTap::QuickReplacement>
TextExpansionMonitor::decide(const QPointer<TextExpansionMonitor>& self, TapSide& side,
                             const Platform::InputTap::Press& press,
                             const Platform::InputTap::Typed& typed)
{
    // The word is followed whatever happens next, so it stays the main thread's word.
    const auto trigger = follow(side.engine, press, typed);
    if (!trigger || !side.on.load())
        return std::nullopt;
    std::shared_ptr<const TypedLookup> lookup;
    {
        std::lock_guard guard(side.lock);
        lookup = side.lookup;
    }
    if (!lookup || !*lookup)
        return std::nullopt;
    const std::optional<QString> text = (*lookup)(trigger->typed);
    if (!text || !isTypeable(*text))
        return std::nullopt;
    // The trigger reached the app as well, so it goes with the shortcut and comes again after
    // the snippet.
    return Platform::InputTap::QuickReplacement{
        {press.serial, trigger->characters + 1, *text + trigger->trigger}, [self](bool sent) {
            // The tap's thread: only the word of it goes on to the main thread.
            if (!self)
                return;
            QMetaObject::invokeMethod(
                self.data(),
                [self, sent] {
                    if (self)
                        self->reportTyped(sent);
                },
                Qt::QueuedConnection);
        }};
}

void TextExpansionMonitor::reportTyped(bool sent)
{
    // Never what was typed or put in: only that it happened.
    Platform::log().info(QStringLiteral("expansion"),
                         sent ? QStringLiteral("typed a snippet")
                              : QStringLiteral("left a snippet out: a key since its trigger "
                                               "cannot be typed again"));
    if (sent)
        emit expanded();
    else
        emit leftOut();
}

void TextExpansionMonitor::handle(const Platform::InputTap::Press& press,
                                  const Platform::InputTap::Typed& typed)
{
    // Whatever the user does before the keys went out wins over them.
    if (pending_) {
        pending_.reset();
        ++generation_;
    }
    const auto trigger = follow(engine_, press, typed);
    // A snippet the tap's thread already sends is not looked up again.
    if (!trigger || press.replacing || !lookup_)
        return;
    auto expansion = lookup_(trigger->typed);
    if (!expansion)
        return;
    if (expansion->kind == ReplacementExpansion::Kind::text) {
        if (isTypeable(expansion->text)) {
            // The trigger reached the app as well, so it goes with the shortcut and comes
            // again after the snippet.
            QPointer<TextExpansionMonitor> self(this);
            replace({press.serial, trigger->characters + 1, expansion->text + trigger->trigger},
                    [self](bool sent) {
                        if (self)
                            self->reportTyped(sent);
                    });
            return;
        }
        const QString text = expansion->text;
        expansion = ReplacementExpansion::pasted(
            [text](Platform::PasteboardBoard& board) { board.setString(text); });
    }
    pending_ = Pending{press.serial,
                       trigger->characters,
                       trigger->trigger,
                       *expansion,
                       modifierWaitMilliseconds / modifierCheckMilliseconds,
                       ++generation_};
    whenModifiersReleased();
}

void TextExpansionMonitor::whenModifiersReleased()
{
    if (!pending_)
        return;
    const auto& keys = Platform::keyEvents();
    // The trigger key itself must be up too: a key the display still holds down would swallow
    // our own press of it.
    if ((keys.heldModifiers() & Platform::KeyEvents::allModifiers) == 0 && !keys.isAnyKeyDown()) {
        const Pending ready = *pending_;
        pending_.reset();
        send(ready);
        return;
    }
    if (pending_->checksLeft-- <= 0) {
        pending_.reset();
        return;
    }
    QPointer<TextExpansionMonitor> self(this);
    const int generation = pending_->generation;
    ClipboardPaster::wait(modifierCheckMilliseconds, [self, generation] {
        if (self && self->pending_ && self->pending_->generation == generation)
            self->whenModifiersReleased();
    });
}

void TextExpansionMonitor::replace(const Platform::InputTap::Replacement& replacement,
                                   std::function<void(bool)> then)
{
    QPointer<TextExpansionMonitor> self(this);
    Platform::inputTap().replaceTyped(replacement, [self, then](bool sent) {
        // The tap's thread, or ours when the tap answers at once.
        if (!self)
            return;
        if (QThread::currentThread() == self->thread()) {
            then(sent);
            return;
        }
        QMetaObject::invokeMethod(
            self.data(), [then, sent] { then(sent); }, Qt::QueuedConnection);
    });
}

void TextExpansionMonitor::send(const Pending& pending)
{
    if (!paste_)
        return;
    QPointer<TextExpansionMonitor> self(this);
    const QString trigger = pending.trigger;
    // The trigger reached the app as well, so it goes with the shortcut and is typed again after
    // the paste.
    replace({pending.after, pending.characters + 1, QString()},
            [self, write = pending.expansion.write, trigger](bool sent) {
                if (!self || !sent || !self->paste_)
                    return;
                self->paste_(write, [self, trigger] {
                    if (!self)
                        return;
                    self->replace({0, 0, trigger}, [self](bool) {
                        if (self)
                            emit self->expanded();
                    });
                });
            });
}

void TextExpansionMonitor::requestAccess()
{
    ClipboardPaster::requestAccess();
}

void TextExpansionMonitor::openAccessibilitySettings()
{
    ClipboardPaster::openAccessibilitySettings();
}
