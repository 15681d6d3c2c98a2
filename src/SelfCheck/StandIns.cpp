#include "SelfCheck/StandIns.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/PrototypeIsolation.h"
#include "AppSupport/RunKinds.h"
#include "AppSupport/StandIn.h"
#include "Platform/Application.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

namespace {

Platform::ProcessInfo& process()
{
    return Platform::process();
}

void refuse(const QByteArray& line)
{
    process().writeStandardOutput(line);
    process().exit(1);
}

} // namespace

namespace FloatingCalculatorSelfTest {

void run(QObject*)
{
    StandIn::record(QStringLiteral("FloatingCalculatorSelfTest.run"));
    auto& out = process();
    out.setStandardOutputLineBuffered();
    int failures = 0;
    const auto line = [&out](const QString& text) {
        out.writeStandardOutput((text + u'\n').toUtf8());
    };
    line(PrototypeIsolation::isEnforced()
             ? QStringLiteral("PASS sandbox enforced")
             : QStringLiteral("INFO sandbox not applied (not a development build)"));
    for (const auto& [path, access] : PrototypeIsolation::audit(out.realHomeDirectory())) {
        using Kind = PrototypeIsolation::Access::Kind;
        if (access.kind == Kind::accessible) {
            ++failures;
            line(QStringLiteral("FAIL sandbox %1 accessible (%2)").arg(path, access.how));
        } else {
            line(QStringLiteral("PASS sandbox %1 %2")
                     .arg(path, access.kind == Kind::refused ? QStringLiteral("refused")
                                                             : QStringLiteral("absent")));
        }
    }
    line(QStringLiteral("DONE failures=%1").arg(failures));
    out.exit(failures == 0 ? 0 : 1);
}

void runRepro(QObject*)
{
    StandIn::record(QStringLiteral("FloatingCalculatorSelfTest.runRepro"));
}

void runTimerSpaces(QObject*)
{
    StandIn::record(QStringLiteral("FloatingCalculatorSelfTest.runTimerSpaces"));
}

} // namespace FloatingCalculatorSelfTest

namespace SeedData {
void insertIfRequested(QObject*)
{
    StandIn::record(QStringLiteral("SeedData.insertIfRequested"));
    if (!process().environmentValue(QStringLiteral("APP_SEED")))
        return;
    if (!AppStoreOverride::isInTemporaryFolder())
        process().writeStandardOutput("APP_SEED ignored: APP_STORE must be a directory in /tmp\n");
}
} // namespace SeedData

namespace SelfTest {

int exitCode()
{
    return 0;
}

void runIfRequested(QObject*)
{
    StandIn::record(QStringLiteral("SelfTest.runIfRequested"));
    if (!process().hasArgument(QStringLiteral("--selftest")))
        return;
    if (!AppStoreOverride::isInTemporaryFolder()) {
        refuse("SELFTEST refused: set APP_STORE to a directory in /tmp\n");
        return;
    }
    Platform::application().quit();
}

} // namespace SelfTest

namespace ShelfLiveCheck {
void runIfRequested()
{
    StandIn::record(QStringLiteral("ShelfLiveCheck.runIfRequested"));
}
} // namespace ShelfLiveCheck

namespace Snapshot {
void runIfRequested(QObject*)
{
    StandIn::record(QStringLiteral("Snapshot.runIfRequested"));
    if (!process().environmentValue(QStringLiteral("APP_SNAPSHOT")))
        return;
    if (!AppStoreOverride::isInTemporaryFolder())
        refuse("SNAPSHOT refused: set APP_STORE to a directory in /tmp\n");
}
} // namespace Snapshot
