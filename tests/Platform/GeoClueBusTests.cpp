// Runs on a private session bus (dbus-run-session) against a fake GeoClue2: a manager that
// hands out one client, the client (DesktopId, accuracy, Start, Stop, LocationUpdated) and a
// location object. The fake lives on its own connection and thread, so the backend's blocking
// property calls are answered while the main thread waits.
#include "Platform/linux/dbus/GeoClueLocation.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using Platform::LocationAuthorization;

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.GeoClue2");
const QString clientPath = QStringLiteral("/org/freedesktop/GeoClue2/Client/1");
const QString locationPath = QStringLiteral("/org/freedesktop/GeoClue2/Client/1/Location/1");

// What the client was told, in order ("DesktopId=tolvane", "Start", "Stop" …); shared between
// the fake's thread and the test.
struct Journal {
    mutable QMutex mutex;
    QStringList calls;
    void add(const QString& call)
    {
        QMutexLocker lock(&mutex);
        calls.append(call);
    }
    QStringList all() const
    {
        QMutexLocker lock(&mutex);
        return calls;
    }
};

struct Behaviour {
    bool denyStart = false;
    bool answer = true; // send LocationUpdated after Start
    double latitude = 38.72;
    double longitude = -9.14;
};

class FakeLocation final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.GeoClue2.Location")
    Q_PROPERTY(double Latitude READ latitude)
    Q_PROPERTY(double Longitude READ longitude)
public:
    explicit FakeLocation(const Behaviour& behaviour) : behaviour_(behaviour) {}
    double latitude() const { return behaviour_.latitude; }
    double longitude() const { return behaviour_.longitude; }

private:
    Behaviour behaviour_;
};

class FakeClient final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.GeoClue2.Client")
    Q_PROPERTY(QString DesktopId READ desktopId WRITE setDesktopId)
    Q_PROPERTY(uint RequestedAccuracyLevel READ accuracy WRITE setAccuracy)
public:
    FakeClient(const Behaviour& behaviour, Journal& journal)
        : behaviour_(behaviour), journal_(journal)
    {}
    QString desktopId() const { return desktopId_; }
    void setDesktopId(const QString& id)
    {
        desktopId_ = id;
        journal_.add(QStringLiteral("DesktopId=") + id);
    }
    uint accuracy() const { return accuracy_; }
    void setAccuracy(uint level)
    {
        accuracy_ = level;
        journal_.add(QStringLiteral("Accuracy=%1").arg(level));
    }

public slots:
    void Start()
    {
        journal_.add(QStringLiteral("Start"));
        if (behaviour_.denyStart) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Agent refused"));
            return;
        }
        if (behaviour_.answer)
            QTimer::singleShot(0, this, [this] {
                emit LocationUpdated(QDBusObjectPath(QStringLiteral("/")),
                                     QDBusObjectPath(locationPath));
            });
    }
    void Stop() { journal_.add(QStringLiteral("Stop")); }

signals:
    void LocationUpdated(const QDBusObjectPath& oldPath, const QDBusObjectPath& newPath);

private:
    Behaviour behaviour_;
    Journal& journal_;
    QString desktopId_;
    uint accuracy_ = 0;
};

class FakeManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.GeoClue2.Manager")
public:
    explicit FakeManager(Journal& journal) : journal_(journal) {}

public slots:
    QDBusObjectPath GetClient()
    {
        journal_.add(QStringLiteral("GetClient"));
        return QDBusObjectPath(clientPath);
    }

private:
    Journal& journal_;
};

// The three objects on a connection and thread of their own, owning the GeoClue2 name. They
// are made, registered and dropped on that thread, where the bus delivers their calls.
class FakeGeoClue {
public:
    explicit FakeGeoClue(const Behaviour& behaviour)
    {
        anchor_.moveToThread(&thread_);
        thread_.start();
        onThread([this, behaviour] {
            manager_ = std::make_unique<FakeManager>(journal);
            client_ = std::make_unique<FakeClient>(behaviour, journal);
            location_ = std::make_unique<FakeLocation>(behaviour);
            QDBusConnection bus =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, busName);
            const auto options = QDBusConnection::ExportAllSlots |
                                 QDBusConnection::ExportAllSignals |
                                 QDBusConnection::ExportAllProperties;
            registered_ = bus.registerObject(managerPath, manager_.get(), options) &&
                          bus.registerObject(clientPath, client_.get(), options) &&
                          bus.registerObject(locationPath, location_.get(), options) &&
                          bus.registerService(serviceName);
        });
    }
    ~FakeGeoClue()
    {
        onThread([this] {
            QDBusConnection bus(busName);
            bus.unregisterService(serviceName);
            bus.unregisterObject(locationPath);
            bus.unregisterObject(clientPath);
            bus.unregisterObject(managerPath);
            QDBusConnection::disconnectFromBus(busName);
            location_.reset();
            client_.reset();
            manager_.reset();
        });
        thread_.quit();
        thread_.wait();
    }
    bool isRegistered() const { return registered_; }

    Journal journal;

private:
    static inline const QString busName = QStringLiteral("geoclue");
    static inline const QString managerPath = QStringLiteral("/org/freedesktop/GeoClue2/Manager");

    template <typename F> void onThread(F work)
    {
        QMetaObject::invokeMethod(&anchor_, work, Qt::BlockingQueuedConnection);
    }

    QThread thread_;
    QObject anchor_;
    std::unique_ptr<FakeManager> manager_;
    std::unique_ptr<FakeClient> client_;
    std::unique_ptr<FakeLocation> location_;
    bool registered_ = false;
};

class GeoClueBusTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(scratch.isValid());
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    }
    QString grantFile() const { return scratch.filePath(QStringLiteral("state/location-granted")); }
    std::unique_ptr<Platform::linux_backend::GeoClueLocation> backend() const
    {
        return std::make_unique<Platform::linux_backend::GeoClueLocation>(
            QDBusConnection::sessionBus(), grantFile());
    }
    // Waits until the backend's status settles away from `from`.
    static bool settles(const Platform::Location& location, LocationAuthorization from)
    {
        return waitFor([&] { return location.authorizationStatus() != from; });
    }

    QTemporaryDir scratch;
};

TEST_F(GeoClueBusTest, WithoutGeoClueTheLocationIsRestricted)
{
    const auto location = backend();
    EXPECT_EQ(location->authorizationStatus(), LocationAuthorization::restricted);
    std::optional<std::optional<Platform::Coordinate>> answer;
    QObject context;
    location->requestLocation(&context, [&](auto coordinate) { answer = coordinate; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->has_value());
}

TEST_F(GeoClueBusTest, AnAcceptedStartGrantsTheLocationAndIsRemembered)
{
    FakeGeoClue geoclue(Behaviour{});
    ASSERT_TRUE(geoclue.isRegistered());
    const auto location = backend();
    ASSERT_EQ(location->authorizationStatus(), LocationAuthorization::notDetermined);
    QList<LocationAuthorization> changes;
    QObject::connect(location.get(), &Platform::Location::authorizationChanged,
                     [&](LocationAuthorization status) { changes.append(status); });

    location->requestAuthorization();
    ASSERT_TRUE(settles(*location, LocationAuthorization::notDetermined));
    EXPECT_EQ(location->authorizationStatus(), LocationAuthorization::authorized);
    EXPECT_EQ(int(location->authorizationStatus()), 3);
    EXPECT_EQ(changes, QList<LocationAuthorization>{LocationAuthorization::authorized});
    // Asked as "tolvane" at city accuracy, before the start; stopped once answered.
    ASSERT_TRUE(waitFor([&] { return geoclue.journal.all().contains(QStringLiteral("Stop")); }));
    EXPECT_EQ(geoclue.journal.all(),
              (QStringList{"GetClient", "DesktopId=tolvane", "Accuracy=4", "Start", "Stop"}));

    std::optional<std::optional<Platform::Coordinate>> answer;
    QObject context;
    location->requestLocation(&context, [&](auto coordinate) { answer = coordinate; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, (Platform::Coordinate{38.72, -9.14}));
    ASSERT_TRUE(waitFor([&] { return geoclue.journal.all().count(QStringLiteral("Stop")) == 2; }));

    // The next launch starts authorized without asking.
    EXPECT_EQ(backend()->authorizationStatus(), LocationAuthorization::authorized);
}

TEST_F(GeoClueBusTest, ARefusedStartDeniesTheLocation)
{
    Behaviour refusing;
    refusing.denyStart = true;
    FakeGeoClue geoclue(refusing);
    ASSERT_TRUE(geoclue.isRegistered());
    const auto location = backend();
    location->requestAuthorization();
    ASSERT_TRUE(settles(*location, LocationAuthorization::notDetermined));
    EXPECT_EQ(location->authorizationStatus(), LocationAuthorization::denied);
    EXPECT_FALSE(QFile::exists(grantFile())) << "a refusal is not remembered as a grant";
    EXPECT_EQ(backend()->authorizationStatus(), LocationAuthorization::notDetermined);
}

TEST_F(GeoClueBusTest, ASilentGeoClueFailsTheRequestAtTheTimeOut)
{
    Behaviour silent;
    silent.answer = false;
    FakeGeoClue geoclue(silent);
    ASSERT_TRUE(geoclue.isRegistered());
    const auto location = backend();
    location->requestAuthorization();
    ASSERT_TRUE(settles(*location, LocationAuthorization::notDetermined));
    ASSERT_EQ(location->authorizationStatus(), LocationAuthorization::authorized);

    int calls = 0;
    std::optional<std::optional<Platform::Coordinate>> first;
    std::optional<std::optional<Platform::Coordinate>> second;
    QObject context;
    location->requestLocation(&context, [&](auto c) { first = c, ++calls; });
    location->requestLocation(&context, [&](auto c) { second = c, ++calls; });
    ASSERT_TRUE(waitFor([&] { return geoclue.journal.all().count(QStringLiteral("Start")) == 2; }));
    EXPECT_FALSE(first.has_value()) << "nothing until GeoClue answers or time runs out";

    location->timedOut();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->has_value());
    EXPECT_FALSE(second->has_value());
    EXPECT_EQ(calls, 2) << "both waiters answered once";
    ASSERT_TRUE(waitFor([&] { return geoclue.journal.all().count(QStringLiteral("Stop")) == 2; }));
    EXPECT_EQ(location->authorizationStatus(), LocationAuthorization::authorized);
}

} // namespace

#include "GeoClueBusTests.moc"
