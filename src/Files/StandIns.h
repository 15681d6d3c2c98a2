#pragma once

// Stand-ins for what the navigation needs of the Desktop tool until it is built.

#include "AppSupport/StandIn.h"

#include <QObject>
#include <QStringList>

#include <optional>

// The Desktop tool's state: its switch, the file categories of the folder it shows (raw
// values such as "pdfs", in the folder's order) and the selected category filter.
class FloatingDesktopState : public QObject, public ToolSwitch {
    Q_OBJECT
public:
    static FloatingDesktopState& shared();
    QStringList categories() const { return categories_; }
    void setCategoriesForTesting(QStringList categories) { categories_ = std::move(categories); }
    std::optional<QString> selected() const { return selected_; }
    // Selecting none or the selected category clears the filter.
    void select(const std::optional<QString>& category);

signals:
    void changed();

private:
    FloatingDesktopState();
    QStringList categories_;
    std::optional<QString> selected_;
};
