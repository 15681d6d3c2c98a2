#pragma once

#include "Platform/Screenshots.h"

namespace Platform::sim {

class SimScreenshots final : public Screenshots {
public:
    std::optional<QString> saveFolder(const QString&, const QString&) const override
    {
        return folder;
    }
    bool canCapture() const override { return available; }
    QStringList programs() const override { return {QStringLiteral("sim-screenshot")}; }
    bool capture(const QString& into, std::function<void()> ended) override
    {
        ++captures;
        captureFolder = into;
        if (captureStarts)
            endCapture = std::move(ended);
        return captureStarts;
    }
    std::optional<QString> folder;
    int captures = 0;
    QString captureFolder; // where the last capture was to land
    bool captureStarts = true;
    // Ends the capture last started, as the program going away does.
    std::function<void()> endCapture;
    bool available = true; // whether `canCapture` finds something to start
};

} // namespace Platform::sim
