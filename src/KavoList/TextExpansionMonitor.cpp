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
    token_ = Platform::inputTap().subscribeText(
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
        });
    // A new window holding the keyboard is told by the tap too, among the presses (`Press::
    // focusChanged`, handled as a click is): the word typed so far was typed elsewhere.
    return token_ != 0;
}

void TextExpansionMonitor::stop()
{
    if (token_)
        Platform::inputTap().unsubscribe(token_);
    token_ = 0;
    engine_.reset();
    pending_.reset();
    ++generation_;
}

void TextExpansionMonitor::handle(const Platform::InputTap::Press& press,
                                  const Platform::InputTap::Typed& typed)
{
    using KeyKind = Platform::InputTap::KeyKind;
    // Whatever the user does before the keys went out wins over them.
    if (pending_) {
        pending_.reset();
        ++generation_;
    }
    if (!press.isKey) {
        engine_.reset();
        return;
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
    const auto trigger = engine_.keyPressed(key);
    if (!trigger || !lookup_)
        return;
    auto expansion = lookup_(trigger->typed);
    if (!expansion)
        return;
    if (expansion->kind == ReplacementExpansion::Kind::text) {
        if (expansion->text.size() <= longestTypedText && !expansion->text.contains(u'\n') &&
            !expansion->text.contains(u'\r') && !expansion->text.contains(u'\t')) {
            // The trigger reached the app as well, so it goes with the shortcut and comes
            // again after the snippet.
            QPointer<TextExpansionMonitor> self(this);
            replace({press.serial, trigger->characters + 1, expansion->text + trigger->trigger},
                    [self](bool sent) {
                        if (!self)
                            return;
                        // Never what was typed or put in: only that it happened.
                        Platform::log().info(QStringLiteral("expansion"),
                                             sent ? QStringLiteral("typed a snippet")
                                                  : QStringLiteral("left a snippet out: a key "
                                                                   "since its trigger cannot be "
                                                                   "typed again"));
                        if (sent)
                            emit self->expanded();
                        else
                            emit self->leftOut();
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
