#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>

// Names one menu-bar item of any app: the owning app's bundle identifier and the item's label
// within that app. The Shelf keys everything it remembers about an item by it ("Organizer.json",
// the icon cache, the drag marker). Both strings are other programs' data: compared exactly,
// never interpreted.
struct MenuBarItemID {
    QString bundleID;
    QString itemLabel;

    friend bool operator==(const MenuBarItemID&, const MenuBarItemID&) = default;

    // `MenuBarItemID(bundleID: "…", itemLabel: "…")`, both strings quoted and escaped, so a
    // quote, a backslash or a line break inside one cannot make two ids print alike.
    QString printed() const;

    QJsonObject toJson() const;
    // Both members present and strings; other members are ignored.
    static std::optional<MenuBarItemID> fromJson(const QJsonValue& value);
    // The compact JSON text of `toJson()` (the drag marker's payload).
    QByteArray toJsonText() const;
    static std::optional<MenuBarItemID> fromJsonText(const QByteArray& text);
};

inline size_t qHash(const MenuBarItemID& id, size_t seed = 0)
{
    return qHashMulti(seed, id.bundleID, id.itemLabel);
}

namespace ShelfText {
// Another program's text made safe to print on one line between double quotes: `\\`, `\"`,
// `\n`, `\r`, and `\u{XX}` (hex) for every other control character.
QString escaped(const QString& text);
} // namespace ShelfText
