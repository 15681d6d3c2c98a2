#include "Shelf/MenuBarAllowList.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/RunKinds.h"
#include "Platform/Log.h"
#include "Platform/MenuBarAllowListStore.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "Shelf/LiveShelf.h"

#include <QHash>
#include <QJsonObject>

#include <algorithm>

namespace MenuBarAllowList {

namespace {

const QString category = QStringLiteral("allowlist");

// The last line that said nothing changed; the rescan applies every 2 s, and the same answer
// again is not worth a line.
QString& lastQuietLine()
{
    static QString line;
    return line;
}

void log(const QString& message)
{
    lastQuietLine().clear();
    Platform::log().info(category, message);
}

void logUnlessRepeated(const QString& message)
{
    if (message == lastQuietLine())
        return;
    Platform::log().info(category, message);
    lastQuietLine() = message;
}

struct Pair {
    std::optional<QString> bundleID;
    std::optional<bool> allowed;
    qsizetype valueIndex;
};

QList<Pair> entries(const QJsonArray& array)
{
    QList<Pair> result;
    for (qsizetype i = 0; i + 1 < array.size(); i += 2) {
        const QJsonValue allowed = array.at(i + 1).toObject().value(QStringLiteral("isAllowed"));
        result.append({bundleID(array.at(i)),
                       allowed.isBool() ? std::optional<bool>(allowed.toBool()) : std::nullopt,
                       i + 1});
    }
    return result;
}

QJsonArray setAllowed(bool allowed, const QSet<QString>& ids, QJsonArray array)
{
    if (ids.isEmpty())
        return array;
    for (const Pair& pair : entries(array)) {
        if (!pair.bundleID || !ids.contains(*pair.bundleID) || !pair.allowed ||
            *pair.allowed == allowed)
            continue;
        QJsonObject value = array.at(pair.valueIndex).toObject();
        value.insert(QStringLiteral("isAllowed"), allowed);
        array.replace(pair.valueIndex, value);
    }
    return array;
}

QStringList sorted(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    return list;
}

QSet<QString> loadEverHidden()
{
    QSet<QString> result;
    const auto value = Platform::userDefaults().value(everHiddenKey);
    if (!value || !value->isArray())
        return result;
    for (const QJsonValue& id : value->toArray()) {
        if (id.isString())
            result.insert(id.toString());
    }
    return result;
}

void storeEverHidden(const QSet<QString>& ids)
{
    QJsonArray array;
    for (const QString& id : sorted(ids))
        array.append(id);
    Platform::userDefaults().setValue(everHiddenKey, array);
}

bool isOwnBuild(const QString& id)
{
    return id.toLower().startsWith(RunKinds::shippingBundleIdentifier);
}

} // namespace

void forgetLoggedLine()
{
    lastQuietLine().clear();
}

std::optional<QString> bundleID(const QJsonValue& keyElement)
{
    if (!keyElement.isObject())
        return std::nullopt;
    const QJsonObject key = keyElement.toObject();
    if (key.size() != 1 || !key.value(QStringLiteral("bundle")).isObject())
        return std::nullopt;
    const QJsonValue id =
        key.value(QStringLiteral("bundle")).toObject().value(QStringLiteral("_0"));
    if (!id.isString())
        return std::nullopt;
    return id.toString();
}

std::optional<QJsonArray> read()
{
    const auto store = Platform::installed().menuBarAllowListStore;
    if (!store) {
        log(QStringLiteral("read: no allow-list store"));
        return std::nullopt;
    }
    auto result = store->read();
    if (!result.list)
        log(QStringLiteral("read: %1").arg(result.error));
    return result.list;
}

void apply(const QSet<QString>& requested)
{
    if (AppStoreOverride::isOverridden() && !LiveShelf::isActive()) {
        logUnlessRepeated(QStringLiteral(
            "apply: skipped, this run may not change the shared allow-list (isolated store)"));
        return;
    }
    QSet<QString> hiding = requested;
    if (RunKinds::isDevelopmentBuild())
        hiding.removeIf([](const QString& id) { return isOwnBuild(id); });

    const auto array = read();
    if (!array) {
        log(QStringLiteral("apply failed: the allow list does not read"));
        return;
    }
    QHash<QString, bool> known;
    for (const Pair& pair : entries(*array)) {
        if (!pair.bundleID || !pair.allowed)
            continue;
        known[*pair.bundleID] = known.value(*pair.bundleID, false) || *pair.allowed;
    }
    QSet<QString> everHidden = loadEverHidden();

    QSet<QString> toDisallow;
    for (const QString& id : hiding) {
        if (known.value(id, false))
            toDisallow.insert(id);
    }
    QSet<QString> toAllow;
    for (const QString& id : everHidden) {
        if (hiding.contains(id) || !known.contains(id) || known.value(id))
            continue;
        if (RunKinds::isDevelopmentBuild() && isOwnBuild(id))
            continue;
        toAllow.insert(id);
    }

    if (toDisallow.isEmpty() && toAllow.isEmpty()) {
        QStringList states;
        for (const QString& id : sorted(hiding)) {
            const auto it = known.constFind(id);
            states << id + u'=' +
                          (it == known.constEnd()
                               ? QStringLiteral("untracked")
                               : (*it ? QStringLiteral("true") : QStringLiteral("false")));
        }
        logUnlessRepeated(QStringLiteral("apply: nothing to change, %1 tracked bundles read, "
                                         "hide requested %2, known states for hide set: %3")
                              .arg(known.size())
                              .arg(hiding.size())
                              .arg(states.join(QStringLiteral(", "))));
        return;
    }

    QJsonArray changed = setAllowed(false, toDisallow, *array);
    changed = setAllowed(true, toAllow, changed);
    const QString error = Platform::menuBarAllowListStore().write(changed);
    if (!error.isEmpty()) {
        log(QStringLiteral("apply failed: %1").arg(error));
        return;
    }
    log(QStringLiteral("apply: disallowed %1, allowed %2")
            .arg(sorted(toDisallow).join(u' '), sorted(toAllow).join(u' ')));
    // Only what this write disallowed joins the record: an app the user disallowed is never
    // taken for one of ours.
    everHidden.unite(toDisallow);
    everHidden.subtract(toAllow);
    storeEverHidden(everHidden);
}

std::optional<QList<Entry>> allEntries()
{
    const auto array = read();
    if (!array)
        return std::nullopt;
    QList<Entry> result;
    for (const Pair& pair : entries(*array)) {
        if (pair.bundleID)
            result.append({*pair.bundleID, pair.allowed});
    }
    return result;
}

std::optional<bool> isAllowed(const QString& id)
{
    const auto array = read();
    if (!array)
        return std::nullopt;
    for (const Pair& pair : entries(*array)) {
        if (pair.bundleID == id)
            return pair.allowed;
    }
    return std::nullopt;
}

} // namespace MenuBarAllowList
