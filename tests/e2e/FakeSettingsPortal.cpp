// For the end-to-end scripts: the desktop portal's settings on the session bus, as a desktop
// publishes its light or dark look. `e2e-fake-settings-portal light|dark` answers ReadAll and
// Read with that colour scheme; each line "light" or "dark" read from standard input changes
// it and sends SettingChanged, as a desktop does when the user switches. Prints "ready" once
// the name is taken.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QSocketNotifier>

#include <iostream>
#include <string>
#include <unistd.h>

namespace {

const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interfaceName = QStringLiteral("org.freedesktop.portal.Settings");

class Portal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
    Q_PROPERTY(uint version READ version)
public:
    explicit Portal(bool dark) : dark_(dark) {}
    uint version() const { return 2; }
    uint scheme() const { return dark_ ? 1u : 2u; }
    void setDark(bool dark)
    {
        dark_ = dark;
        QDBusMessage signal =
            QDBusMessage::createSignal(path, interfaceName, QStringLiteral("SettingChanged"));
        signal << appearance << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(scheme()));
        QDBusConnection::sessionBus().send(signal);
    }

public slots:
    QMap<QString, QVariantMap> ReadAll(const QStringList& namespaces)
    {
        QMap<QString, QVariantMap> all;
        if (namespaces.isEmpty() || namespaces.contains(appearance))
            all.insert(appearance, {{QStringLiteral("color-scheme"), scheme()}});
        return all;
    }
    QDBusVariant Read(const QString& nameSpace, const QString& key)
    {
        if (nameSpace == appearance && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme())));
        return QDBusVariant(QVariant());
    }
    QDBusVariant ReadOne(const QString& nameSpace, const QString& key)
    {
        if (nameSpace == appearance && key == QLatin1String("color-scheme"))
            return QDBusVariant(scheme());
        return QDBusVariant(QVariant());
    }

signals:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    bool dark_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    Portal portal(argc > 1 && QByteArray(argv[1]) == "dark");
    auto bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(path, &portal,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
        return 1;
    std::cout << "ready" << std::endl;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &portal, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            return;
        }
        portal.setDark(line == "dark");
    });
    return app.exec();
}

#include "FakeSettingsPortal.moc"
