#include "Platform/linux/dbus/PortalAppearance.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include "PortalSettingsProxy.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace Platform::linux_backend {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString gnomeInterfaceNamespace = QStringLiteral("org.gnome.desktop.interface");

// Values come wrapped in one or more variants, depending on the method that carried them.
QVariant unwrap(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<uint> unsignedValue(const QVariant& value)
{
    if (value.userType() != QMetaType::UInt && value.userType() != QMetaType::Int)
        return std::nullopt;
    bool ok = false;
    const uint v = value.toUInt(&ok);
    return ok ? std::optional<uint>(v) : std::nullopt;
}

// The accent is a (ddd) struct of sRGB components; a component outside 0...1 means "not set".
// Besides the structure as the bus delivers it, a list of three numbers is taken (the form a
// test can build without a bus).
std::optional<std::optional<QColor>> accentValue(const QVariant& value)
{
    double r = 0, g = 0, b = 0;
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        if (argument.currentType() != QDBusArgument::StructureType ||
            argument.currentSignature() != QLatin1String("(ddd)"))
            return std::nullopt;
        argument.beginStructure();
        argument >> r >> g >> b;
        argument.endStructure();
    } else if (value.userType() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        if (list.size() != 3)
            return std::nullopt;
        for (const QVariant& component : list) {
            if (component.userType() != QMetaType::Double)
                return std::nullopt;
        }
        r = list[0].toDouble();
        g = list[1].toDouble();
        b = list[2].toDouble();
    } else {
        return std::nullopt;
    }
    const auto inRange = [](double c) { return c >= 0 && c <= 1; };
    if (!inRange(r) || !inRange(g) || !inRange(b))
        return std::optional<QColor>();
    return std::optional<QColor>(QColor::fromRgbF(float(r), float(g), float(b)));
}

} // namespace

bool PortalAppearance::apply(Settings& settings, const QString& nameSpace, const QString& key,
                             const QVariant& raw)
{
    const QVariant value = unwrap(raw);
    if (nameSpace == appearanceNamespace) {
        if (key == QLatin1String("accent-color")) {
            const auto accent = accentValue(value);
            if (!accent)
                return false;
            settings.accent = *accent;
            return true;
        }
        std::optional<uint>* target = nullptr;
        if (key == QLatin1String("color-scheme"))
            target = &settings.colorScheme;
        else if (key == QLatin1String("contrast"))
            target = &settings.contrast;
        else if (key == QLatin1String("reduced-motion"))
            target = &settings.reducedMotion;
        const auto number = unsignedValue(value);
        if (!target || !number)
            return false;
        *target = *number;
        return true;
    }
    if (nameSpace == gnomeInterfaceNamespace && key == QLatin1String("enable-animations")) {
        if (value.userType() != QMetaType::Bool)
            return false;
        settings.enableAnimations = value.toBool();
        return true;
    }
    return false;
}

Appearance::State PortalAppearance::toState(const Settings& settings)
{
    State state;
    state.dark = settings.colorScheme == 1u;
    state.increasedContrast = settings.contrast == 1u;
    state.reduceMotion = settings.reducedMotion == 1u || settings.enableAnimations == false;
    state.accent = settings.accent;
    return state;
}

void PortalAppearance::start() const
{
    if (started_)
        return;
    started_ = true;
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        log().info(QStringLiteral("appearance"),
                   QStringLiteral("no session bus; the default appearance applies"));
        return;
    }
    auto* self = const_cast<PortalAppearance*>(this);
    // The bus finds the slot's argument types by name, and a variant's type has no name until
    // it is registered: without this the subscription fails, and a later switch between light
    // and dark went unseen.
    qRegisterMetaType<QDBusVariant>();
    if (!bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                     self, SLOT(settingChanged(QString, QString, QDBusVariant))))
        log().info(QStringLiteral("appearance"),
                   QStringLiteral("cannot follow the settings portal: ") +
                       bus.lastError().message());
    // The reply's type, which its signature is checked against; the answer is read by hand.
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    OrgFreedesktopPortalSettingsInterface settings(portalService, portalPath, bus);
    auto* watcher = new QDBusPendingCallWatcher(
        settings.ReadAll(QStringList{appearanceNamespace, gnomeInterfaceNamespace}), self);
    connect(watcher, &QDBusPendingCallWatcher::finished, self, [self](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        self->readAllAnswered(w->reply());
    });
}

void PortalAppearance::readAllAnswered(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        log().info(QStringLiteral("appearance"),
                   QStringLiteral("no settings portal; the default appearance applies"));
        return;
    }
    const QVariant first = reply.arguments().constFirst();
    if (first.userType() != qMetaTypeId<QDBusArgument>())
        return;
    // a{sa{sv}}: namespace -> key -> value.
    Settings next = settings_;
    const auto all = first.value<QDBusArgument>();
    all.beginMap();
    while (!all.atEnd()) {
        QString nameSpace;
        all.beginMapEntry();
        all >> nameSpace;
        all.beginMap();
        while (!all.atEnd()) {
            QString key;
            QDBusVariant value;
            all.beginMapEntry();
            all >> key >> value;
            all.endMapEntry();
            apply(next, nameSpace, key, value.variant());
        }
        all.endMap();
        all.endMapEntry();
    }
    all.endMap();
    update(next);
}

void PortalAppearance::settingChanged(const QString& nameSpace, const QString& key,
                                      const QDBusVariant& value)
{
    Settings next = settings_;
    if (apply(next, nameSpace, key, value.variant()))
        update(next);
}

void PortalAppearance::update(const Settings& settings)
{
    const State before = toState(settings_);
    settings_ = settings;
    if (toState(settings_) != before)
        emit changed();
}

Appearance::State PortalAppearance::desktopState() const
{
    start();
    return toState(settings_);
}

QColor PortalAppearance::accentColor() const
{
    if (const auto accent = state().accent)
        return *accent;
    if (qGuiApp)
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    return QColor(0x0A, 0x84, 0xFF);
}

QColor PortalAppearance::windowBackgroundColor() const
{
    // The toolkit's window colour when its palette is a light one; a dark palette says
    // nothing about the light appearance, so the usual light grey stands in.
    if (qGuiApp) {
        const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
        if (window.lightnessF() >= 0.5)
            return window;
    }
    return QColor(0xEC, 0xEC, 0xEC);
}

} // namespace Platform::linux_backend
