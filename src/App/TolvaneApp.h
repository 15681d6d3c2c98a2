#pragma once

#include <QString>

// The process entry: the isolation prologue that runs before anything else, the app menu's
// "Check for Updates…" rule, and the event loop.
class TolvaneApp {
public:
    // The whole process for the executable with the built-in `identifier`.
    static int run(const QString& identifier, int argc, char** argv);

    // Runs before the app exists: development builds are confined (or refused), and an
    // isolated run moves its home and XDG folders into its scratch home.
    static void init();
    // "Check for Updates…" appears only with a feed, the override off, and neither a
    // development build nor a prototype launch.
    static bool showsCheckForUpdates();
    // The scratch home an isolated run lives in: "CFFIXED_USER_HOME", else APP_STORE/Home.
    static QString isolatedHome();
};
