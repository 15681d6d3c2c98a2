#include "KavoList/KavoListModel.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardMonitor.h"
#include "Clipboard/ClipboardPaster.h"
#include "KavoListKit/KavoListExampleSeed.h"
#include "KavoListKit/KavoListRules.h"
#include "Platform/Clock.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"

#include <QPointer>

namespace {

QDateTime now()
{
    return Platform::clock().now();
}

// The type the bytes are by their header; PNG when they say nothing known.
QString detectedImageType(const QByteArray& bytes)
{
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return KavoListTypes::gif;
    return ClipboardMonitor::imageType(bytes);
}

// What `expandedReplacement` gives as a typed text, over a copy of the items that any thread
// may read.
TextExpansionMonitor::TypedLookup typedLookupOver(QList<TextReplacement> items)
{
    return [items = std::move(items)](const QString& typed) -> std::optional<QString> {
        const auto found = KavoListRules::lookup(items, typed);
        if (!found)
            return std::nullopt;
        const TextReplacement& item = items.at(*found);
        if (item.kind == ReplacementKind::text && !item.richTextData)
            return item.phrase;
        return std::nullopt;
    };
}

} // namespace

KavoListModel::KavoListModel(KavoListStore* container, ClipboardModel* clipboard, QObject* parent)
    : QObject(parent), container_(container), clipboard_(clipboard)
{
    LaunchLog::record(QStringLiteral("KavoListModel.init"));
    auto& defaults = Platform::defaultsStore().standard();
    const auto stored = defaults.value(enabledKey);
    enabled_ = stored && stored->isBool() ? stored->toBool() : true;
    connect(container_, &KavoListStore::changed, this, &KavoListModel::changed);
    // The window says what waits to be written.
    connect(container_, &KavoListStore::savingChanged, this, &KavoListModel::changed);
    connect(container_, &KavoListStore::misnamedPeerFilesChanged, this, &KavoListModel::changed);
    // The tap's thread decides plain snippets from a copy of the items, handed over as they
    // change, before any press after the change is heard on this thread.
    const auto publish = [this] {
        expansion_.setTypedLookup(typedLookupOver(container_->items()));
    };
    connect(container_, &KavoListStore::changed, this, publish);
    publish();
    if (!AppStoreOverride::isOverridden())
        seedExamples();
    if (enabled_)
        checkAccessibility();
}

KavoListModel::~KavoListModel() = default;

void KavoListModel::seedExamples()
{
    auto& defaults = Platform::defaultsStore().standard();
    const auto seeded = defaults.value(seededExampleKey);
    if (seeded && seeded->isBool() && seeded->toBool())
        return;
    QList<TextReplacement> examples;
    const QDateTime at = now();
    for (const auto& seed : KavoListExampleSeed::all()) {
        TextReplacement item;
        if (seed.content == KavoListExampleSeed::Content::gif) {
            const auto gif = KavoListExampleSeed::exampleGIF();
            if (!gif)
                continue;
            item = TextReplacement::image(seed.shortcut, *gif, KavoListTypes::gif, at);
        } else {
            item = TextReplacement::text(seed.shortcut, seed.phrase, at);
        }
        item.id = seed.id;
        examples << item;
    }
    container_->insert(examples);
    // Only once the examples are in: a launch that dies before then seeds again.
    defaults.setBool(seededExampleKey, true);
}

void KavoListModel::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Platform::defaultsStore().standard().setBool(enabledKey, enabled);
    if (enabled) {
        checkAccessibility();
    } else {
        expansion_.stop();
        accessibilityTimer_.reset();
    }
    emit enabledChanged();
    emit changed();
}

std::optional<int> KavoListModel::accessibilityCheckInterval() const
{
    if (!accessibilityTimer_)
        return std::nullopt;
    return accessibilityTimer_->interval();
}

void KavoListModel::checkAccessibility()
{
    if (!enabled_)
        return;
    const bool trusted = Platform::permissions().isAccessibilityTrusted();
    if (trusted != accessibilityGranted_) {
        accessibilityGranted_ = trusted;
        emit accessibilityGrantedChanged();
    }
    int interval = waitingCheckMilliseconds;
    if (!trusted) {
        expansion_.stop();
    } else {
        interval = expandingCheckMilliseconds;
        if (!expansion_.isRunning()) {
            QPointer<KavoListModel> self(this);
            expansion_.start(
                [self](const QString& typed) -> std::optional<ReplacementExpansion> {
                    return self ? self->expandedReplacement(typed) : std::nullopt;
                },
                [self](const KavoListPaste::Writer& write, std::function<void()> done) {
                    if (self)
                        self->paste(write, std::move(done));
                });
        }
        // A grant that cannot be taken back needs no more looks once expansion listens; a tap
        // the display refused is tried again on the timer.
        if (expansion_.isRunning() && !Platform::permissions().grantsCanChange()) {
            accessibilityTimer_.reset();
            return;
        }
    }
    accessibilityTimer_ = std::make_unique<QTimer>();
    accessibilityTimer_->setSingleShot(true);
    accessibilityTimer_->setInterval(interval);
    QPointer<KavoListModel> self(this);
    connect(accessibilityTimer_.get(), &QTimer::timeout, this, [self] {
        if (self)
            self->checkAccessibility();
    });
    accessibilityTimer_->start();
}

KavoListModel::SaveResult KavoListModel::save(const ClipItem& clip)
{
    const auto& all = container_->items();
    if (clip.kind() == ClipKind::text || clip.kind() == ClipKind::richText) {
        const auto rich =
            clip.kind() == ClipKind::richText ? clip.richTextData() : std::optional<QByteArray>();
        if (KavoListRules::holdsText(all, clip.text(), rich))
            return SaveResult::alreadySaved;
        TextReplacement item = TextReplacement::text(QString(), clip.text(), now());
        item.richTextData = rich;
        container_->insert(item);
        return SaveResult::saved;
    }
    const auto bytes = clip.imageData();
    if (!bytes || bytes->isEmpty() || KavoListRules::holdsImage(all, *bytes))
        return SaveResult::alreadySaved;
    QString type = KavoListTypes::gif;
    if (clip.kind() != ClipKind::gif)
        type = detectedImageType(*bytes);
    container_->insert(TextReplacement::image(QString(), *bytes, type, now()));
    return SaveResult::saved;
}

bool KavoListModel::shortcutInUse(const QString& shortcut, const std::optional<QUuid>& except) const
{
    return KavoListRules::shortcutInUse(container_->items(), shortcut, except);
}

std::optional<ReplacementExpansion> KavoListModel::expandedReplacement(const QString& typed) const
{
    const auto& all = container_->items();
    const auto found = KavoListRules::lookup(all, typed);
    if (!found)
        return std::nullopt;
    const TextReplacement& item = all.at(*found);
    if (item.kind == ReplacementKind::text && !item.richTextData)
        return ReplacementExpansion::typed(item.phrase);
    auto write = KavoListPaste::writer(item);
    if (!write)
        return std::nullopt;
    return ReplacementExpansion::pasted(std::move(*write));
}

void KavoListModel::pasteFromPanel(const TextReplacement& item)
{
    auto write = KavoListPaste::writer(item);
    if (!write)
        return;
    paste(*write, {});
}

Platform::PasteboardBoard& KavoListModel::clipboardPasteboard() const
{
    return clipboard_->pasteboard();
}

void KavoListModel::paste(const KavoListPaste::Writer& write, std::function<void()> done)
{
    clipboard_->pasteWithoutDisturbingClipboard(
        write,
        [](std::function<void()> pasted) {
            ClipboardPaster::pasteAtCursorAwaiting(std::move(pasted));
        },
        std::move(done));
}

TextReplacement KavoListModel::add(TextReplacement item)
{
    const QDateTime at = now();
    item.createdAt = at;
    item.updatedAt = at;
    return container_->insert(std::move(item));
}

void KavoListModel::edit(const TextReplacement& item)
{
    TextReplacement changed = item;
    const QDateTime at = now();
    // A burst of edits (typing into a card) stamps once a second, not at every key.
    if (!changed.updatedAt.isValid() || changed.updatedAt.msecsTo(at) >= 1000)
        changed.updatedAt = at;
    container_->update(changed);
}

void KavoListModel::remove(const TextReplacement& item)
{
    container_->remove({item.storeRow});
}
