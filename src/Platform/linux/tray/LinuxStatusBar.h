#pragma once

#include "Platform/StatusBar.h"

#include <QPointer>

#include <map>
#include <memory>
#include <optional>

class QSystemTrayIcon;

namespace Platform::linux_backend {

class StatusBarWindow;
class XRecordMouseMonitor;

// The status bar on an X11 desktop. Shown items appear as tray icons where the desktop has a
// tray, else in Tolvane's own bar window (`StatusBarWindow`); the choice is made when the bar
// first shows something. Items of divider length (10000) only ever stand in the bar window,
// where they push the items left of them off the screen; a tray has no room for them.
// Remembered visibility lives in the standard user defaults ("statusBar.<name>.visible").
// Global mouse-down monitors listen through the RECORD extension.
class LinuxStatusBar final : public StatusBar {
    Q_OBJECT
public:
    enum class Presentation { undecided, tray, barWindow };

    LinuxStatusBar();
    ~LinuxStatusBar() override;

    std::optional<ScreenRect> buttonFrame(const StatusItem& item) const override;
    bool isButtonInVisibleWindow(const StatusItem& item) const override;
    void popUpMenu(QMenu& menu, ScreenPoint topLeft) override;
    void showPendingNow() override;

    Presentation presentation() const { return presentation_; }
    // Lays out what is shown now instead of at the next turn of the event loop.
    void presentNow();
    // While Tolvane is the desktop's tray-item watcher there is no other tray to stand in
    // (the toolkit's tray test would find Tolvane itself): the items go to the bar window.
    void setHostsTrayItems(bool hosts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setGlobalMouseDownSourceActive(bool active) override;
    void storeRememberedVisibility(const QString& autosaveName, bool visible) override;
    std::optional<bool> loadRememberedVisibility(const QString& autosaveName) const override;

private:
    void schedulePresentation();
    void presentInTray();
    QSystemTrayIcon* trayIconFor(const StatusItem& item) const;
    XRecordMouseMonitor& mouseMonitor();

    Presentation presentation_ = Presentation::undecided;
    bool presentationPending_ = false;
    std::unique_ptr<StatusBarWindow> window_;
    std::map<const StatusItem*, std::unique_ptr<QSystemTrayIcon>> trayIcons_;
    std::unique_ptr<XRecordMouseMonitor> mouseMonitor_;
    bool monitorWanted_ = false;
    bool hostsTrayItems_ = false;
};

} // namespace Platform::linux_backend
