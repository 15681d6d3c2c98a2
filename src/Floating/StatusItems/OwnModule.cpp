#include "Floating/StatusItems/OwnModule.h"

namespace OwnModules {

const QList<OwnModule>& allCases()
{
    static const QList<OwnModule> cases{
        OwnModule::organizer, OwnModule::clipboard, OwnModule::kavoList,   OwnModule::calendar,
        OwnModule::timer,     OwnModule::currency,  OwnModule::calculator, OwnModule::worldClock,
        OwnModule::weather,   OwnModule::kavoDock};
    return cases;
}

QString rawValue(OwnModule module)
{
    switch (module) {
    case OwnModule::organizer:
        return QStringLiteral("organizer");
    case OwnModule::clipboard:
        return QStringLiteral("clipboard");
    case OwnModule::kavoList:
        return QStringLiteral("kavoList");
    case OwnModule::calendar:
        return QStringLiteral("calendar");
    case OwnModule::timer:
        return QStringLiteral("timer");
    case OwnModule::currency:
        return QStringLiteral("currency");
    case OwnModule::calculator:
        return QStringLiteral("calculator");
    case OwnModule::worldClock:
        return QStringLiteral("worldClock");
    case OwnModule::weather:
        return QStringLiteral("weather");
    case OwnModule::kavoDock:
        return QStringLiteral("ledge");
    }
    return {};
}

std::optional<OwnModule> fromRawValue(const QString& raw)
{
    for (const auto module : allCases()) {
        if (rawValue(module) == raw)
            return module;
    }
    return std::nullopt;
}

int position(OwnModule module)
{
    return static_cast<int>(allCases().indexOf(module));
}

} // namespace OwnModules
