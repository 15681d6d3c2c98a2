#pragma once

#include "Floating/StatusItems/OwnModule.h"
#include "Platform/StatusBar.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What a status item is for. Each role has a lasting autosave name (the identity under which
// the status bar remembers the item), a description used in log lines and reports, and a
// creation rank: the status bar puts every new item left of the earlier ones, so the core
// items are made in rank order.
class StatusItemRole {
public:
    enum class Kind { navigation, shelf, hiddenDivider, alwaysHiddenDivider, kavoDock, module };

    static constexpr StatusItemRole navigation() { return StatusItemRole(Kind::navigation); }
    static constexpr StatusItemRole shelf() { return StatusItemRole(Kind::shelf); }
    static constexpr StatusItemRole hiddenDivider() { return StatusItemRole(Kind::hiddenDivider); }
    static constexpr StatusItemRole alwaysHiddenDivider()
    {
        return StatusItemRole(Kind::alwaysHiddenDivider);
    }
    static constexpr StatusItemRole kavoDock() { return StatusItemRole(Kind::kavoDock); }
    static constexpr StatusItemRole module(OwnModule module)
    {
        return StatusItemRole(Kind::module, module);
    }

    constexpr Kind kind() const { return kind_; }
    // The module of a `module` role; none for every other role.
    constexpr std::optional<OwnModule> ownModule() const
    {
        return kind_ == Kind::module ? std::optional<OwnModule>(module_) : std::nullopt;
    }
    constexpr bool isDivider() const
    {
        return kind_ == Kind::hiddenDivider || kind_ == Kind::alwaysHiddenDivider;
    }

    QString autosaveName() const;
    QString description() const;
    int creationRank() const;

    friend constexpr bool operator==(const StatusItemRole& a, const StatusItemRole& b)
    {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::module || a.module_ == b.module_);
    }

private:
    constexpr explicit StatusItemRole(Kind kind, OwnModule module = OwnModule::organizer)
        : kind_(kind), module_(module)
    {}
    Kind kind_;
    OwnModule module_;
};

// The registry of every status item the app puts in the menu bar: the main navigation item,
// the Shelf's item and its two dividers, the KavoDock item and the per-tool icons of other
// builds are all made, found, shown and hidden here, by role. It remembers whether the app
// means each item to be shown and, whenever an item or a screen changes, puts back what the
// desktop or the user changed behind its back, and reports shown items that lie on no screen.
// Nothing runs while nothing changes. Items are never removed.
//
// One shared instance for the process, main thread only. Clicks on an item go to the action
// its owner set with `setAction`.
class QScreen;

class StatusItems final : public QObject {
    Q_OBJECT
public:
    using Role = StatusItemRole;
    using Action = std::function<void(Platform::MouseButton)>;

    static constexpr double squareLength = Platform::StatusBar::squareLength;
    static constexpr double variableLength = Platform::StatusBar::variableLength;
    static constexpr double dividerLength = 10000;
    static inline const QString logCategory = QStringLiteral("statusitems");

    static StatusItems& shared();
    // Forgets every item and stops the check (the items stay in their status bar).
    static void resetSharedForTesting();

    // The role's item, made on first call with this length and visibility; later calls
    // return that item and change nothing.
    Platform::StatusItem& make(const Role& role, double length, bool shown);
    Platform::StatusItem* item(const Role& role) const;
    bool isShown(const Role& role) const;
    // The roles of the items made so far, first made first.
    QList<Role> creationOrder() const;
    // Records the intention and shows or hides the item; nothing at all for a role never made.
    void setShown(const Role& role, bool shown);

    // The core items in rank order (navigation and KavoDock only in the shipping app and in
    // prototype launches), then the check.
    void installCore();
    void startChecking();
    bool isChecking() const { return !checkConnections_.empty(); }
    // One pass of the check: repairs visibility, reports off-screen items; the messages of
    // this pass.
    QStringList verify();
    // One diagnostic line per item, in creation order.
    QStringList report() const;
    // "<name>: visible=… autosave=… length=… frame=… onScreen=… window=…"
    static QString describe(const Platform::StatusItem& item, const QString& name);

    // Who handles the clicks of the role's item, made or not yet. A click on an item whose
    // owner set no action is noted in the "launch" log (its owner is still a stand-in).
    void setAction(const Role& role, Action action);

private:
    struct Entry {
        Role role;
        std::shared_ptr<Platform::StatusItem> item;
        bool intended;
    };

    StatusItems() = default;
    Entry* entry(const Role& role);
    const Entry* entry(const Role& role) const;
    void dropItemsOfAnotherStatusBar();
    void clicked(const Platform::StatusItem* item, const Role& role, Platform::MouseButton button);

    std::vector<Entry> entries_; // creation order
    void stopChecking();
    void queueCheck();
    void watchScreen(QScreen* screen);

    // The check runs when the status bar's items change and when the screens do, once per
    // turn of the event loop however many notices came.
    std::vector<QMetaObject::Connection> checkConnections_;
    bool checkQueued_ = false;
    QSet<QString> reported_;
    std::vector<std::pair<Role, Action>> actions_;
};
