#pragma once

#include "Platform/FolderEvents.h"

#include <QHash>
#include <QPointer>

#include <memory>

namespace Platform::sim {

// Folder events played by the test: `deliver` hands a scripted batch to every live watch of a
// folder, at once. A destroyed watch receives nothing.
class SimFolderEvents final : public FolderEvents {
public:
    std::unique_ptr<FolderWatch>
    watch(const QString& folder, std::function<void(const FolderEventBatch&)> deliver) override
    {
        ++watchesMade;
        if (refuses)
            return nullptr;
        auto state = std::make_shared<Receiver>(Receiver{folder, std::move(deliver)});
        receivers_.push_back(state);
        return std::make_unique<Handle>(state, everyChange);
    }
    // Returns how many watches received the batch.
    int deliver(const QString& folder, const FolderEventBatch& batch)
    {
        int reached = 0;
        const auto receivers = receivers_;
        for (const auto& weak : receivers) {
            const auto r = weak.lock();
            if (r && r->folder == folder) {
                ++reached;
                auto call = r->deliver;
                call(batch);
            }
        }
        return reached;
    }
    int liveWatches() const
    {
        int n = 0;
        for (const auto& w : receivers_)
            n += w.expired() ? 0 : 1;
        return n;
    }

    bool refuses = false;
    // What the watches made from now on say of `seesEveryChange`: a folder on a network file
    // system unless a test says otherwise.
    bool everyChange = false;
    int watchesMade = 0;

private:
    struct Receiver {
        QString folder;
        std::function<void(const FolderEventBatch&)> deliver;
    };
    struct Handle final : FolderWatch {
        Handle(std::shared_ptr<Receiver> r, bool every) : receiver(std::move(r)), sees(every) {}
        bool seesEveryChange() const override { return sees; }
        std::shared_ptr<Receiver> receiver;
        bool sees;
    };
    std::vector<std::weak_ptr<Receiver>> receivers_;
};

} // namespace Platform::sim
