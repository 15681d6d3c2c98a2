#pragma once

// The pasteboards of tests and offscreen runs: the general one and every named one live in
// this process. A test plays another app by clearing a board and writing items to it.

#include "Platform/InProcessPasteboard.h"
#include "Platform/Pasteboard.h"

#include <map>
#include <memory>

namespace Platform::sim {

class SimPasteboard final : public Pasteboard {
public:
    InProcessPasteboardBoard& general() override { return general_; }
    InProcessPasteboardBoard& named(const QString& name) override
    {
        if (name == generalName)
            return general_;
        auto& board = named_[name];
        if (!board)
            board = std::make_unique<InProcessPasteboardBoard>(name);
        return *board;
    }

    // Another app's copy: the board's content becomes these items.
    void copyFromOtherApp(const QList<PasteboardItem>& items, const QString& board = generalName)
    {
        auto& target = named(board);
        target.clearContents();
        target.writeItems(items);
    }

private:
    InProcessPasteboardBoard general_{generalName};
    std::map<QString, std::unique_ptr<InProcessPasteboardBoard>> named_;
};

} // namespace Platform::sim
