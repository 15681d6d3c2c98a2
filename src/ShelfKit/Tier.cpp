#include "ShelfKit/Tier.h"

namespace Tiers {

const QList<Tier>& allCases()
{
    static const QList<Tier> cases{Tier::visible, Tier::hidden, Tier::alwaysHidden};
    return cases;
}

QString rawValue(Tier tier)
{
    switch (tier) {
    case Tier::visible:
        return QStringLiteral("visible");
    case Tier::hidden:
        return QStringLiteral("hidden");
    case Tier::alwaysHidden:
        return QStringLiteral("alwaysHidden");
    }
    return {};
}

std::optional<Tier> fromRawValue(const QString& raw)
{
    for (const Tier tier : allCases()) {
        if (rawValue(tier) == raw)
            return tier;
    }
    return std::nullopt;
}

QString title(Tier tier)
{
    switch (tier) {
    case Tier::visible:
        return QStringLiteral("Shown");
    case Tier::hidden:
        return QStringLiteral("Shelved");
    case Tier::alwaysHidden:
        return QStringLiteral("Hidden");
    }
    return {};
}

} // namespace Tiers
