#include "Floating/StatusItems/StatusItems.h"

#include "AppSupport/LaunchLog.h"
#include "AppSupport/RunKinds.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

QString StatusItemRole::autosaveName() const
{
    switch (kind_) {
    case Kind::navigation:
        return QStringLiteral("TolvaneNavigation");
    case Kind::shelf:
        return QStringLiteral("TolvaneShelf");
    case Kind::hiddenDivider:
        return QStringLiteral("TolvaneShelfHidden");
    case Kind::alwaysHiddenDivider:
        return QStringLiteral("TolvaneShelfAlwaysHidden");
    case Kind::kavoDock:
        return QStringLiteral("TolvaneKavoDock");
    case Kind::module:
        return QStringLiteral("TolvaneModule.") + OwnModules::rawValue(module_);
    }
    return {};
}

QString StatusItemRole::description() const
{
    switch (kind_) {
    case Kind::navigation:
        return QStringLiteral("Tolvane icon");
    case Kind::shelf:
        return QStringLiteral("Shelf icon");
    case Kind::hiddenDivider:
        return QStringLiteral("hidden divider");
    case Kind::alwaysHiddenDivider:
        return QStringLiteral("always-hidden divider");
    case Kind::kavoDock:
        return QStringLiteral("Kavo Dock icon");
    case Kind::module:
        return QStringLiteral("module ") + OwnModules::rawValue(module_);
    }
    return {};
}

int StatusItemRole::creationRank() const
{
    switch (kind_) {
    case Kind::navigation:
        return 0;
    case Kind::shelf:
        return 1;
    case Kind::hiddenDivider:
        return 2;
    case Kind::alwaysHiddenDivider:
        return 3;
    case Kind::kavoDock:
        return 4;
    case Kind::module:
        return 10 + OwnModules::position(module_);
    }
    return 0;
}

StatusItems& StatusItems::shared()
{
    // Never destroyed: its timer and items must not outlive the application object's end in
    // an order of their own.
    static auto* instance = new StatusItems;
    return *instance;
}

void StatusItems::resetSharedForTesting()
{
    auto& items = shared();
    items.stopChecking();
    items.entries_.clear();
    items.reported_.clear();
    items.actions_.clear();
}

StatusItems::Entry* StatusItems::entry(const Role& role)
{
    for (auto& e : entries_) {
        if (e.role == role)
            return &e;
    }
    return nullptr;
}

const StatusItems::Entry* StatusItems::entry(const Role& role) const
{
    for (const auto& e : entries_) {
        if (e.role == role)
            return &e;
    }
    return nullptr;
}

void StatusItems::dropItemsOfAnotherStatusBar()
{
    // The items belong to the status bar that is installed; a test that installs another
    // one starts with an empty registry.
    if (entries_.empty() || entries_.front().item->statusBar() == &Platform::statusBar())
        return;
    entries_.clear();
    reported_.clear();
}

Platform::StatusItem& StatusItems::make(const Role& role, double length, bool shown)
{
    dropItemsOfAnotherStatusBar();
    if (auto* existing = entry(role))
        return *existing->item;

    for (const auto& earlier : entries_) {
        if (earlier.role.creationRank() > role.creationRank()) {
            Platform::log().error(logCategory,
                                  QStringLiteral("%1 made after %2: it will sit left of it")
                                      .arg(role.description(), earlier.role.description()));
            break;
        }
    }

    auto item = Platform::statusBar().makeItem(length);
    item->setAutosaveName(role.autosaveName());
    item->setVisible(shown);
    connect(&item->button(), &Platform::StatusBarButton::clicked, this,
            [this, role, raw = item.get()](Platform::MouseButton button) {
                clicked(raw, role, button);
            });
    entries_.push_back({role, item, shown});
    return *item;
}

Platform::StatusItem* StatusItems::item(const Role& role) const
{
    const auto* e = entry(role);
    return e ? e->item.get() : nullptr;
}

QList<StatusItems::Role> StatusItems::creationOrder() const
{
    QList<Role> roles;
    for (const Entry& e : entries_)
        roles.append(e.role);
    return roles;
}

bool StatusItems::isShown(const Role& role) const
{
    const auto* e = entry(role);
    return e && e->item->isVisible();
}

void StatusItems::setShown(const Role& role, bool shown)
{
    auto* e = entry(role);
    if (!e)
        return;
    e->intended = shown;
    if (e->item->isVisible() != shown)
        e->item->setVisible(shown);
}

void StatusItems::installCore()
{
    LaunchLog::record(QStringLiteral("StatusItems.installCore"));
    const bool withNavigation = RunKinds::hasFloatingTools();
    if (withNavigation)
        make(Role::navigation(), squareLength, true);
    make(Role::shelf(), squareLength, true);
    make(Role::hiddenDivider(), dividerLength, false);
    make(Role::alwaysHiddenDivider(), dividerLength, false);
    if (withNavigation)
        make(Role::kavoDock(), variableLength, false);
    startChecking();
}

void StatusItems::startChecking()
{
    stopChecking();
    // Whatever changes an item behind the registry's back (the user, the desktop, another
    // part of the app) goes through the status bar's model, which tells of every change.
    checkConnections_.push_back(connect(&Platform::statusBar(),
                                        &Platform::StatusBar::contentChanged, this,
                                        &StatusItems::queueCheck));
    if (qGuiApp) {
        // A screen unplugged or moved can leave a shown item on no screen.
        checkConnections_.push_back(
            connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
                watchScreen(screen);
                queueCheck();
            }));
        checkConnections_.push_back(
            connect(qGuiApp, &QGuiApplication::screenRemoved, this, &StatusItems::queueCheck));
        for (auto* screen : QGuiApplication::screens())
            watchScreen(screen);
    }
}

void StatusItems::stopChecking()
{
    for (const auto& c : checkConnections_)
        disconnect(c);
    checkConnections_.clear();
}

void StatusItems::watchScreen(QScreen* screen)
{
    checkConnections_.push_back(
        connect(screen, &QScreen::geometryChanged, this, &StatusItems::queueCheck));
}

void StatusItems::queueCheck()
{
    if (checkQueued_)
        return;
    checkQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            checkQueued_ = false;
            if (isChecking())
                verify();
        },
        Qt::QueuedConnection);
}

QStringList StatusItems::verify()
{
    QStringList messages;
    if (!Platform::installed().statusBar)
        return messages;
    for (auto& e : entries_) {
        auto& item = *e.item;
        if (!item.statusBar())
            continue;
        if (item.isVisible() != e.intended) {
            const bool wasVisible = item.isVisible();
            item.setVisible(e.intended);
            const QString message =
                e.role.description() + QStringLiteral(" was ") +
                (wasVisible ? QStringLiteral("shown") : QStringLiteral("hidden")) +
                QStringLiteral(" against Tolvane's intent — repaired");
            messages << message;
            Platform::log().error(logCategory, message);
            continue;
        }
        if (!e.intended || e.role.isDivider())
            continue;
        const auto frame = item.button().frame();
        if (!frame)
            continue;
        const Platform::ScreenPoint centre{frame->midX(), frame->midY()};
        const auto screens = Platform::screens().screens();
        const bool onScreen = std::any_of(screens.begin(), screens.end(),
                                          [&](const auto& s) { return s.frame.contains(centre); });
        if (onScreen)
            continue;
        const QString message = e.role.description() +
                                QStringLiteral(" is shown but off every screen at ") +
                                frame->description();
        messages << message;
        if (!reported_.contains(message)) {
            reported_.insert(message);
            Platform::log().error(logCategory, message);
        }
    }
    return messages;
}

QString StatusItems::describe(const Platform::StatusItem& item, const QString& name)
{
    const auto frame = item.button().frame();
    bool onScreen = false;
    if (frame && item.statusBar() && Platform::installed().screens) {
        const auto screens = Platform::screens().screens();
        onScreen = std::any_of(screens.begin(), screens.end(),
                               [&](const auto& s) { return s.frame.intersects(*frame); });
    }
    const auto flag = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    const QString autosave =
        item.autosaveName().isEmpty() ? QStringLiteral("-") : item.autosaveName();
    return name + QStringLiteral(": visible=") + flag(item.isVisible()) +
           QStringLiteral(" autosave=") + autosave + QStringLiteral(" length=") +
           QString::number(static_cast<qint64>(std::trunc(item.length()))) +
           QStringLiteral(" frame=") + (frame ? frame->description() : QStringLiteral("none")) +
           QStringLiteral(" onScreen=") + flag(onScreen) + QStringLiteral(" window=") +
           flag(item.button().isInVisibleWindow());
}

QStringList StatusItems::report() const
{
    QStringList lines;
    for (const auto& e : entries_) {
        const QString name = e.role.description() + QStringLiteral(" (meant ") +
                             (e.intended ? QStringLiteral("shown") : QStringLiteral("hidden")) +
                             QStringLiteral(")");
        lines << describe(*e.item, name);
    }
    return lines;
}

void StatusItems::setAction(const Role& role, Action action)
{
    for (auto& [r, a] : actions_) {
        if (r == role) {
            a = std::move(action);
            return;
        }
    }
    actions_.emplace_back(role, std::move(action));
}

void StatusItems::clicked(const Platform::StatusItem* item, const Role& role,
                          Platform::MouseButton button)
{
    // An item forgotten by a reset may still sit in its status bar.
    const auto* e = entry(role);
    if (!e || e->item.get() != item)
        return;
    for (const auto& [r, a] : actions_) {
        if (r == role && a) {
            // Copied: the action may replace itself.
            auto action = a;
            action(button);
            return;
        }
    }
    const QString which = button == Platform::MouseButton::left    ? QStringLiteral("left")
                          : button == Platform::MouseButton::right ? QStringLiteral("right")
                                                                   : QStringLiteral("other");
    LaunchLog::record(QStringLiteral("StatusItems.click(%1, %2)").arg(role.autosaveName(), which));
}
