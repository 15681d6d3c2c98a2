#pragma once

// The rules the KavoList model and panels apply to the whole list of items: the lookup of a
// typed shortcut, the shortcut collision test, whether a clipboard copy is already kept, and the
// list a panel shows for a filter and a search. Pure functions over the items in store order;
// any thread.

#include "KavoListKit/KavoListCategory.h"
#include "KavoListKit/TextReplacement.h"

#include <QHash>
#include <QList>

#include <optional>

namespace KavoListRules {

// The first item, in store order, whose stored shortcut equals the whole typed text ignoring
// case; none for an empty text.
std::optional<qsizetype> lookup(const QList<TextReplacement>& items, const QString& typed);

// Whether another item than `except` already uses the shortcut (trimmed of spaces and tabs,
// compared ignoring case with the stored shortcut as stored). A blank shortcut is never in use.
bool shortcutInUse(const QList<TextReplacement>& items, const QString& shortcut,
                   const std::optional<QUuid>& except);

// A text copy is kept already when a text item holds exactly its text and the same rich bytes
// (both absent, or equal byte for byte).
bool holdsText(const QList<TextReplacement>& items, const QString& text,
               const std::optional<QByteArray>& richTextData);
// An image copy is kept already when any item holds exactly its bytes.
bool holdsImage(const QList<TextReplacement>& items, const QByteArray& imageData);

bool belongs(const TextReplacement& item, KavoListCategory category);
// The items a panel shows for the filter and the search, in the order given.
QList<TextReplacement> shown(const QList<TextReplacement>& items, KavoListCategory category,
                             const QString& search);
// How many items each filter holds (the search does not count here).
QHash<KavoListCategory, int> counts(const QList<TextReplacement>& items);

} // namespace KavoListRules
