#include "AppSupport/IsolationDiagnostics.h"

#include "Platform/Log.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"
#include "Platform/System.h"

namespace IsolationDiagnostics {

namespace {
struct State {
    std::function<bool()> probe;
    std::optional<Snapshot> before;
    std::optional<Snapshot> after;
};
State& state()
{
    static State s;
    return s;
}
QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString text(const std::optional<Snapshot>& snapshot)
{
    return snapshot ? snapshot->description() : QStringLiteral("-");
}
} // namespace

QString Snapshot::description() const
{
    return QStringLiteral("accessibility=%1 screenRecording=%2 menuBarList=%3")
        .arg(text(accessibility), text(screenRecording), text(menuBarList));
}

void setMenuBarListProbe(std::function<bool()> probe)
{
    state().probe = std::move(probe);
}

Snapshot take()
{
    Snapshot s;
    s.accessibility = Platform::permissions().isAccessibilityTrusted();
    s.screenRecording = Platform::permissions().isScreenCaptureGranted();
    s.menuBarList = !Platform::System::isGeneration27OrLater() || !state().probe || state().probe();
    return s;
}

void recordBeforeSandbox()
{
    state().before = take();
}
void recordAfterSandbox()
{
    state().after = take();
}
std::optional<Snapshot> beforeSandbox()
{
    return state().before;
}
std::optional<Snapshot> afterSandbox()
{
    return state().after;
}

void resetForTesting()
{
    state().before.reset();
    state().after.reset();
}

void log()
{
    auto& out = Platform::log();
    const QString category = QStringLiteral("shelf");
    out.info(category, QStringLiteral("permissions before sandbox: ") + text(state().before));
    out.info(category, QStringLiteral("permissions after sandbox: ") + text(state().after));
    out.info(category, QStringLiteral("permissions now: ") + take().description());
}

} // namespace IsolationDiagnostics
