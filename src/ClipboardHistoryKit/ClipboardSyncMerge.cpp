#include "ClipboardHistoryKit/ClipboardSyncMerge.h"

#include <algorithm>

namespace ClipboardSyncMerge {

namespace {

// Device names in the order of their Unicode scalar values (UTF-16 order differs for
// characters beyond the basic plane).
QStringList sortedDevices(const QMap<QString, ClipboardSyncedState>& states)
{
    QStringList names = states.keys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const auto ua = a.toUcs4();
        const auto ub = b.toUcs4();
        return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
    });
    return names;
}

template <typename Clip, typename ListOf, typename Skip>
QList<Clip> earliestCopies(const QMap<QString, ClipboardSyncedState>& states, ListOf list,
                           const QSet<QUuid>& existingIDs, Skip skip)
{
    QHash<QUuid, Clip> chosen;
    for (const QString& device : sortedDevices(states)) {
        for (const Clip& clip : list(states.value(device))) {
            if (existingIDs.contains(clip.id) || skip(clip))
                continue;
            auto it = chosen.find(clip.id);
            if (it == chosen.end())
                chosen.insert(clip.id, clip);
            else if (clip.createdAt < it->createdAt)
                *it = clip;
        }
    }
    QList<Clip> result = chosen.values();
    std::stable_sort(result.begin(), result.end(),
                     [](const Clip& a, const Clip& b) { return a.createdAt > b.createdAt; });
    return result;
}

} // namespace

QList<ClipboardCloudClip> newClips(const QMap<QString, ClipboardSyncedState>& states,
                                   const QSet<QUuid>& existingIDs, const QString& excludedText)
{
    return earliestCopies<ClipboardCloudClip>(
        states, [](const ClipboardSyncedState& s) { return s.clips; }, existingIDs,
        [&](const ClipboardCloudClip& clip) { return canonicallyEqual(clip.text, excludedText); });
}

QList<ClipboardCloudRichClip> newRichClips(const QMap<QString, ClipboardSyncedState>& states,
                                           const QSet<QUuid>& existingIDs)
{
    return earliestCopies<ClipboardCloudRichClip>(
        states,
        [](const ClipboardSyncedState& s) {
            return s.richClips.value_or(QList<ClipboardCloudRichClip>{});
        },
        existingIDs, [](const ClipboardCloudRichClip&) { return false; });
}

QSet<QUuid> incomingWithinLimit(const QList<Dated>& incoming, const QList<Dated>& localUnpinned,
                                qint64 limit, const QSet<QUuid>& declined)
{
    struct Entry {
        Dated dated;
        bool candidate;
    };
    QList<Entry> merged;
    for (const auto& local : localUnpinned)
        merged << Entry{local, false};
    for (const auto& record : incoming) {
        if (!declined.contains(record.id))
            merged << Entry{record, true};
    }
    std::stable_sort(merged.begin(), merged.end(), [](const Entry& a, const Entry& b) {
        if (a.dated.createdAt != b.dated.createdAt)
            return a.dated.createdAt > b.dated.createdAt;
        return a.dated.id.toString(QUuid::WithoutBraces).toUpper() <
               b.dated.id.toString(QUuid::WithoutBraces).toUpper();
    });
    QSet<QUuid> accepted;
    for (qsizetype i = 0; i < merged.size() && i < limit; ++i) {
        if (merged.at(i).candidate)
            accepted.insert(merged.at(i).dated.id);
    }
    return accepted;
}

void MergeBase::hold(const QUuid& id, const QDateTime& createdAt, bool pinned)
{
    existingIDs.insert(id);
    if (!pinned)
        localUnpinned.append({id, createdAt});
}

Incoming incoming(const QMap<QString, ClipboardSyncedState>& states, const MergeBase& base,
                  const QSet<QUuid>& declined)
{
    Incoming result;
    result.texts = newClips(states, base.existingIDs, ClipboardCloudSync::selfTestJunkText);
    result.riches = newRichClips(states, base.existingIDs);
    QList<Dated> offered;
    for (const auto& clip : result.texts)
        offered.append({clip.id, clip.createdAt});
    for (const auto& clip : result.riches)
        offered.append({clip.id, clip.createdAt});
    result.offered = offered.size();
    result.accepted = incomingWithinLimit(offered, base.localUnpinned, base.limit, declined);
    return result;
}

} // namespace ClipboardSyncMerge
