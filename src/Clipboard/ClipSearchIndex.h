#pragma once

// What the floating clipboard searches: the history's texts as one block of lower-case ASCII,
// in the history's order, with each item's category beside it. A key typed over tens of
// thousands of items then reads a few contiguous megabytes instead of every record scattered
// over the heap, and hands back places in the history instead of copies of the records'
// handles. Only what the ASCII comparison decides exactly is copied: a text past ASCII, or a
// very long one, is searched through its record by the toolkit's comparison, as every text was
// before, so the results are the same item for item. One index is used by one thread at a
// time; it may be built on another one, as it reads only the records' texts and kinds, which
// never change once a record is made.

#include "Clipboard/ClipItem.h"
#include "ClipboardHistoryKit/ClipValues.h"
#include "KavoListKit/KavoListCategory.h"

#include <QByteArray>
#include <QList>

#include <vector>

class ClipSearchIndex {
public:
    // Longer texts are left to their records: one copy of megabytes would double its memory for
    // a search that finds it either way.
    static constexpr qsizetype longestCopied = 4096;

    // True while it is built over this very history: a history that changed is another list,
    // as the index keeps the one it was built over.
    bool holds(const QList<ClipItemPtr>& history) const;
    void rebuild(const QList<ClipItemPtr>& history);
    const QList<ClipItemPtr>& history() const { return history_; }

    // The places in the history, in its order, of the items of `category` whose text holds the
    // query; only among `within` (places found by an earlier search) when it is given.
    QList<int> find(KavoListCategory category, const ClipSearch::Query& query,
                    const QList<int>* within = nullptr) const;

private:
    struct Entry {
        qsizetype offset = 0;
        qsizetype length = 0;
        KavoListCategory category = KavoListCategory::all;
        // The text is in the block, in lower case; else only its record has it.
        bool copied = false;
    };

    // Which copied texts hold `needle` (an ASCII query in lower case), by place.
    std::vector<bool> holding(const QByteArray& needle) const;

    QList<ClipItemPtr> history_;
    std::vector<Entry> entries_;
    QByteArray block_;
    bool built_ = false;
};
