#pragma once

// Stand-ins for what the navigation needs of KavoLaunch until it is built.

#include "AppSupport/StandIn.h"

#include <QObject>
#include <QString>

#include <optional>

enum class LaunchSection { apps, files, recents };

// KavoLaunch's state: its switch, the section it shows and its browsed folders.
class FloatingLaunchState : public QObject, public ToolSwitch {
    Q_OBJECT
public:
    static FloatingLaunchState& shared();
    std::optional<LaunchSection> section() const { return section_; }
    void setSection(std::optional<LaunchSection> section);
    // Stops the indexes of every browsed folder, empties the browse stack, clears the filter.
    void closeFolders();
    int folderClosings() const { return folderClosings_; }

signals:
    void changed();

private:
    FloatingLaunchState();
    std::optional<LaunchSection> section_;
    int folderClosings_ = 0;
};
