#include "Platform/Bundle.h"

namespace Platform {

std::optional<QString> Bundle::infoString(const QString& key) const
{
    const auto value = info().value(key);
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace Platform
