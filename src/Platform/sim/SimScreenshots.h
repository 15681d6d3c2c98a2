#pragma once

#include "Platform/Screenshots.h"

namespace Platform::sim {

class SimScreenshots final : public Screenshots {
public:
    std::optional<QString> saveFolder(const QString&, const QString&) const override
    {
        return folder;
    }
    bool capture() override
    {
        ++captures;
        return captureStarts;
    }
    std::optional<QString> folder;
    int captures = 0;
    bool captureStarts = true;
};

} // namespace Platform::sim
