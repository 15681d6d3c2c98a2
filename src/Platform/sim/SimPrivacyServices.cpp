#include "Platform/sim/SimPrivacyServices.h"

namespace Platform::sim {

Authentication::Answer SimAuthentication::next()
{
    return scripted.isEmpty() ? fallback : scripted.takeFirst();
}

void SimAuthentication::authenticate(const QString& reason, Reply reply)
{
    reasons << reason;
    if (hold) {
        held_.append(std::move(reply));
        return;
    }
    const Answer answer = next();
    if (reply)
        reply(answer);
}

void SimAuthentication::answerHeld(const Answer& answer)
{
    if (held_.isEmpty())
        return;
    const Reply reply = held_.takeFirst();
    if (reply)
        reply(answer);
}

} // namespace Platform::sim
