#pragma once

#include <QString>
#include <QStringList>

// What kind of run this is. Every answer is read afresh from the bundle identifier, the launch
// arguments and the environment, so nothing here can go stale.
namespace RunKinds {

inline const QString shippingBundleIdentifier = QStringLiteral("com.varnoli.tolvane");
inline const QString developmentPrefix = QStringLiteral("com.varnoli.tolvane.");

// The five launch arguments that make a prototype launch.
const QStringList& prototypeLaunchArguments();

// The bundle identifier is exactly the shipping one (letter case counts).
bool isShippingApp();
// One of the prototype arguments stands as a whole launch argument.
bool isPrototypeLaunch();
// The shipping app or a prototype launch: the runs whose tools are the floating panels, opened
// from the capsule navigation and the global shortcuts. The other runs have a menu-bar icon per
// module and its list panel instead. Every "which kind of tools" rule asks this.
bool hasFloatingTools();
// Not the shipping app, and "APP_STORE" names a scratch directory.
bool isIsolated();
// The lower-cased bundle identifier begins with "com.varnoli.tolvane."; none is not one.
bool isDevelopmentBuild();
bool isDevelopmentIdentifier(const QString& identifier);

// The launch arguments and environment variables of the self-check, sample-data and capture
// modes.
const QStringList& checkOrCaptureArguments();
const QStringList& checkOrCaptureVariables();
// A self-check, sample-data or capture run: it works on its own and never hands over to (or
// answers for) a running instance.
bool isCheckOrCaptureRun();

} // namespace RunKinds
