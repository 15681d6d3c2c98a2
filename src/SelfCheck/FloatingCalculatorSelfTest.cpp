#include "SelfCheck/FloatingCalculatorSelfTest.h"

#include "AppSupport/PrototypeIsolation.h"
#include "AppSupport/StandIn.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

namespace FloatingCalculatorSelfTest {

// Until the suites are built the run audits the sandbox: every production path must be
// refused or absent.
void run(const SelfCheckContext&)
{
    StandIn::record(QStringLiteral("FloatingCalculatorSelfTest.run"));
    auto& out = Platform::process();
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

void runRepro(const SelfCheckContext&)
{
    StandIn::record(QStringLiteral("FloatingCalculatorSelfTest.runRepro"));
}

void runTimerSpaces(const SelfCheckContext&)
{
    StandIn::record(QStringLiteral("FloatingCalculatorSelfTest.runTimerSpaces"));
}

} // namespace FloatingCalculatorSelfTest
