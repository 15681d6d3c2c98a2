#include "ShelfKit/TierAssignments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

QList<TrackedItem> TierAssignments::itemsIn(Tier tier) const
{
    QList<TrackedItem> result;
    for (const auto& item : items) {
        if (item.tier == tier)
            result.append(item);
    }
    std::stable_sort(result.begin(), result.end(), [](const TrackedItem& a, const TrackedItem& b) {
        return a.sortIndex < b.sortIndex;
    });
    return result;
}

qint64 TierAssignments::nextSortIndex(Tier tier) const
{
    std::optional<qint64> largest;
    for (const auto& item : items) {
        if (item.tier == tier && (!largest || item.sortIndex > *largest))
            largest = item.sortIndex;
    }
    return largest ? *largest + 1 : 0;
}

bool TierAssignments::contains(const MenuBarItemID& id) const
{
    return std::any_of(items.begin(), items.end(),
                       [&](const TrackedItem& item) { return item.itemID == id; });
}

bool TierAssignments::reconcile(const QList<MenuBarItemID>& discovered)
{
    QSet<MenuBarItemID> tracked;
    for (const auto& item : items)
        tracked.insert(item.itemID);
    QList<MenuBarItemID> added;
    for (const auto& id : discovered) {
        if (!tracked.contains(id)) {
            added.append(id);
            tracked.insert(id);
        }
    }
    if (added.isEmpty())
        return false;
    qint64 next = nextSortIndex(Tier::visible);
    for (const auto& id : added)
        items.append(TrackedItem{id, Tier::visible, next++});
    return true;
}

void TierAssignments::setTier(Tier tier, const MenuBarItemID& id)
{
    for (auto& item : items) {
        if (item.itemID == id) {
            item.tier = tier;
            item.sortIndex = nextSortIndex(tier);
            return;
        }
    }
}

void TierAssignments::move(const MenuBarItemID& id, qsizetype index)
{
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const TrackedItem& item) { return item.itemID == id; });
    if (found == items.end())
        return;
    QList<MenuBarItemID> order;
    for (const auto& item : itemsIn(found->tier)) {
        if (item.itemID != id)
            order.append(item.itemID);
    }
    order.insert(std::clamp<qsizetype>(index, 0, order.size()), id);
    const Tier tier = found->tier;
    for (qsizetype k = 0; k < order.size(); ++k) {
        for (auto& item : items) {
            if (item.itemID == order[k]) {
                if (item.tier == tier)
                    item.sortIndex = k;
                break;
            }
        }
    }
}

void TierAssignments::reorder(Tier tier, const QList<MenuBarItemID>& ids)
{
    for (qsizetype i = 0; i < ids.size(); ++i) {
        for (auto& item : items) {
            if (item.itemID == ids[i] && item.tier == tier) {
                item.sortIndex = i;
                break;
            }
        }
    }
}

QByteArray TierAssignments::encoded() const
{
    QJsonArray array;
    for (const auto& item : items) {
        array.append(QJsonObject{{QStringLiteral("itemID"), item.itemID.toJson()},
                                 {QStringLiteral("tier"), Tiers::rawValue(item.tier)},
                                 {QStringLiteral("sortIndex"), item.sortIndex}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("items"), array}})
        .toJson(QJsonDocument::Compact);
}

namespace {
// A JSON number that is a whole 64-bit integer; JSON has no separate integer type.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(d);
}
} // namespace

std::optional<TierAssignments> TierAssignments::decoded(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue list = document.object().value(QStringLiteral("items"));
    if (!list.isArray())
        return std::nullopt;
    TierAssignments result;
    for (const QJsonValue& entry : list.toArray()) {
        if (!entry.isObject())
            return std::nullopt;
        const QJsonObject object = entry.toObject();
        const auto id = MenuBarItemID::fromJson(object.value(QStringLiteral("itemID")));
        const QJsonValue tierValue = object.value(QStringLiteral("tier"));
        const auto tier =
            tierValue.isString() ? Tiers::fromRawValue(tierValue.toString()) : std::nullopt;
        const auto sortIndex = wholeNumber(object.value(QStringLiteral("sortIndex")));
        if (!id || !tier || !sortIndex)
            return std::nullopt;
        result.items.append(TrackedItem{*id, *tier, *sortIndex});
    }
    return result;
}
