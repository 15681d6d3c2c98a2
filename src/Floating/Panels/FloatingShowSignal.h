#pragma once

#include "Floating/Panels/FloatingToolID.h"

#include <QObject>

#include <map>

// A count of shows per tool, for views that react to every show of their tool (the clipboard
// and KavoList views).
class FloatingShowSignal final : public QObject {
    Q_OBJECT
public:
    static FloatingShowSignal& shared();

    const std::map<FloatingToolID, int>& counts() const { return counts_; }
    int count(FloatingToolID tool) const
    {
        const auto it = counts_.find(tool);
        return it == counts_.end() ? 0 : it->second;
    }
    void bump(FloatingToolID tool)
    {
        ++counts_[tool];
        emit bumped(tool);
    }

signals:
    void bumped(FloatingToolID tool);

private:
    std::map<FloatingToolID, int> counts_;
};
