#include "Clipboard/ClipSearchIndex.h"

#include "Clipboard/FloatingClipboardView.h"

#include <QChar>

#include <cstring>

namespace {

// The query in lower case, when it is all ASCII: then a copied text holds it exactly when the
// lower-case copy holds this, as case folding maps ASCII onto ASCII.
QByteArray asciiNeedle(const QString& query)
{
    QByteArray needle;
    needle.reserve(query.size());
    for (const QChar c : query) {
        if (c.unicode() >= 0x80)
            return {};
        needle.append(char(c.toLower().unicode()));
    }
    return needle;
}

// Whether a text all in ASCII may hold the query at all: only when each of its characters folds
// onto ASCII (the Kelvin sign onto k, the long s onto s). An accent folds onto itself, so a
// query with one never finds an ASCII text. Surrogates are read as the characters they make,
// as the comparison reads them; a lone one folds onto nothing in ASCII.
bool mayMatchAscii(const QString& query)
{
    const qsizetype size = query.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = query.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && query.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), query.at(i + 1).unicode());
            ++i;
        }
        if (QChar::toCaseFolded(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool ClipSearchIndex::holds(const QList<ClipItemPtr>& history) const
{
    return built_ && history.size() == history_.size() &&
           history.constData() == history_.constData();
}

void ClipSearchIndex::rebuild(const QList<ClipItemPtr>& history)
{
    history_ = history;
    entries_.clear();
    entries_.reserve(size_t(history_.size()));
    block_.clear();
    qsizetype used = 0;
    for (const ClipItemPtr& item : std::as_const(history_)) {
        const QString& text = item->text();
        Entry entry;
        entry.category = FloatingClipboardView::category(item->kind());
        entry.offset = used;
        if (text.size() <= longestCopied) {
            if (block_.size() < used + text.size())
                block_.resize(std::max(2 * block_.size(), used + text.size() + 4096));
            // Written as it is checked: a text past ASCII gives its room back.
            char* out = block_.data() + used;
            const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
            const qsizetype size = text.size();
            qsizetype i = 0;
            for (; i < size && in[i] < 0x80; ++i)
                out[i] = char(in[i] >= u'A' && in[i] <= u'Z' ? in[i] + (u'a' - u'A') : in[i]);
            if (i == size) {
                entry.copied = true;
                entry.length = size;
                used += size;
            }
        }
        entries_.push_back(entry);
    }
    block_.resize(used);
    block_.squeeze();
    built_ = true;
}

std::vector<bool> ClipSearchIndex::holding(const QByteArray& needle) const
{
    std::vector<bool> hits(entries_.size());
    const char* block = block_.constData();
    const qsizetype size = block_.size();
    size_t entry = 0;
    qsizetype from = 0;
    while (from < size) {
        const void* at =
            memmem(block + from, size_t(size - from), needle.constData(), size_t(needle.size()));
        if (!at)
            break;
        const qsizetype offset = static_cast<const char*>(at) - block;
        // The block is the copied texts end to end, so some copied text holds the offset.
        while (entries_[entry].offset + entries_[entry].length <= offset)
            ++entry;
        const qsizetype end = entries_[entry].offset + entries_[entry].length;
        // A find that runs into the next text is none, and so is any later one in this text.
        if (offset + needle.size() <= end)
            hits[entry] = true;
        from = end;
    }
    return hits;
}

QList<int> ClipSearchIndex::find(KavoListCategory category, const ClipSearch::Query& query,
                                 const QList<int>* within) const
{
    const QByteArray needle = asciiNeedle(query.text());
    // A query past ASCII that may still find an ASCII text goes to the records for every item.
    const bool useCopies = query.isEmpty() || !needle.isEmpty() || !mayMatchAscii(query.text());
    const qsizetype candidates = within ? within->size() : qsizetype(entries_.size());
    // One search over the whole block is quicker than one per text, unless an earlier search
    // left few texts to look at.
    const bool wholeBlock = !needle.isEmpty() && candidates > qsizetype(entries_.size()) / 8;
    const std::vector<bool> hits = wholeBlock ? holding(needle) : std::vector<bool>();
    const char* block = block_.constData();
    const auto holds = [&](int place) {
        const Entry& entry = entries_[size_t(place)];
        if (category != KavoListCategory::all && entry.category != category)
            return false;
        if (query.isEmpty())
            return true;
        if (!entry.copied || !useCopies)
            return query.matches(history_.at(place)->text());
        if (needle.isEmpty())
            return false;
        if (wholeBlock)
            return bool(hits[size_t(place)]);
        return entry.length >= needle.size() &&
               memmem(block + entry.offset, size_t(entry.length), needle.constData(),
                      size_t(needle.size())) != nullptr;
    };
    QList<int> found;
    found.reserve(candidates);
    if (within) {
        for (const int place : *within) {
            if (holds(place))
                found.append(place);
        }
    } else {
        for (int place = 0; place < int(entries_.size()); ++place) {
            if (holds(place))
                found.append(place);
        }
    }
    if (found.capacity() > 2 * found.size())
        found.squeeze();
    return found;
}
