#include "KavoListKit/KavoListRules.h"

std::optional<qsizetype> KavoListRules::lookup(const QList<TextReplacement>& items,
                                               const QString& typed)
{
    if (typed.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).shortcut.compare(typed, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

bool KavoListRules::shortcutInUse(const QList<TextReplacement>& items, const QString& shortcut,
                                  const std::optional<QUuid>& except)
{
    const QString wanted = trimmedBlanks(shortcut);
    if (wanted.isEmpty())
        return false;
    for (const TextReplacement& item : items) {
        if (except && item.id == *except)
            continue;
        if (item.shortcut.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool KavoListRules::holdsText(const QList<TextReplacement>& items, const QString& text,
                              const std::optional<QByteArray>& richTextData)
{
    for (const TextReplacement& item : items) {
        if (item.kind == ReplacementKind::text && item.phrase == text &&
            item.richTextData == richTextData)
            return true;
    }
    return false;
}

bool KavoListRules::holdsImage(const QList<TextReplacement>& items, const QByteArray& imageData)
{
    for (const TextReplacement& item : items) {
        if (item.imageData && *item.imageData == imageData)
            return true;
    }
    return false;
}

bool KavoListRules::belongs(const TextReplacement& item, KavoListCategory category)
{
    switch (category) {
    case KavoListCategory::all:
        return true;
    case KavoListCategory::text:
        return item.kind == ReplacementKind::text;
    case KavoListCategory::images:
        return item.kind == ReplacementKind::image && !item.isGIF();
    case KavoListCategory::gifs:
        return item.isGIF();
    }
    return false;
}

QList<TextReplacement> KavoListRules::shown(const QList<TextReplacement>& items,
                                            KavoListCategory category, const QString& search)
{
    QList<TextReplacement> result;
    for (const TextReplacement& item : items) {
        if (belongs(item, category) && item.matches(search))
            result << item;
    }
    return result;
}

QHash<KavoListCategory, int> KavoListRules::counts(const QList<TextReplacement>& items)
{
    QHash<KavoListCategory, int> result;
    for (KavoListCategory category : allKavoListCategories)
        result.insert(category, 0);
    for (const TextReplacement& item : items) {
        for (KavoListCategory category : allKavoListCategories) {
            if (belongs(item, category))
                ++result[category];
        }
    }
    return result;
}
