// For the timer's end-to-end script: a notification server on the session bus that appends
// every notice it gets to the file named by its argument, until it is stopped.
#include "Support/RecordingNotificationServer.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    RecordingNotificationServer server(QDBusConnection::sessionBus(),
                                       {QStringLiteral("body"), QStringLiteral("body-markup")},
                                       QString::fromLocal8Bit(argv[1]));
    if (!server.isRegistered())
        return 1;
    std::printf("READY\n");
    std::fflush(stdout);
    return app.exec();
}
