#pragma once

#include "Platform/StatusBar.h"
#include "Platform/Workspace.h"

#include <QList>
#include <QUrl>

#include <map>

namespace Platform::sim {

// The status-bar model with no presentation: no button is in a window until a test places
// it. Menus are recorded instead of shown; global presses are played by the test.
class SimStatusBar final : public StatusBar {
    Q_OBJECT
public:
    struct Placement {
        ScreenRect frame;
        bool windowVisible = true;
    };
    struct PoppedMenu {
        QString title;
        ScreenPoint topLeft;
    };

    // Puts the item's button at `frame` (y-up), in a window that is visible or not.
    void place(const StatusItem& item, const ScreenRect& frame, bool windowVisible = true)
    {
        placements[&item] = {frame, windowVisible};
    }
    void unplace(const StatusItem& item) { placements.erase(&item); }
    void simulateGlobalMouseDown(MouseButton button) { deliverGlobalMouseDown(button); }
    void simulateGlobalMouseUp(MouseButton button) { deliverGlobalMouseUp(button); }

    std::optional<ScreenRect> buttonFrame(const StatusItem& item) const override
    {
        const auto it = placements.find(&item);
        if (it == placements.end())
            return std::nullopt;
        return it->second.frame;
    }
    bool isButtonInVisibleWindow(const StatusItem& item) const override
    {
        const auto it = placements.find(&item);
        return it != placements.end() && it->second.windowVisible;
    }
    void popUpMenu(QMenu& menu, ScreenPoint topLeft) override;
    void showPendingNow() override { ++pendingShows; }

    std::map<const StatusItem*, Placement> placements;
    QList<PoppedMenu> poppedMenus;
    bool sourceActive = false;
    int sourceStarts = 0;
    int pendingShows = 0;

protected:
    void setGlobalMouseDownSourceActive(bool active) override
    {
        sourceActive = active;
        if (active)
            ++sourceStarts;
    }
};

// Records every URL it is asked to open and opens none.
class SimWorkspace final : public Workspace {
public:
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return opens;
    }
    void reveal(const QList<QUrl>& urls) override { revealed.append(urls); }
    QList<QUrl> opened;
    QList<QList<QUrl>> revealed;
    bool opens = true;
};

} // namespace Platform::sim
