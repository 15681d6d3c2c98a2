#pragma once

#include "Platform/Geometry.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QMenu;

class QMimeData;

namespace Platform {

class StatusBar;
class StatusItem;

enum class MouseButton { left, right, other };

// The clickable face of one status item: what it shows (a title, an image, a tool tip and the
// text assistive technologies read) and the clicks and pointer crossings that reach it. The
// presentation that draws the item reports clicks and crossings through the `send` members;
// tests call them to play the user. Main thread only; it lives as long as its item.
class StatusBarButton final : public QObject {
    Q_OBJECT
public:
    QString title() const { return title_; }
    void setTitle(const QString& title);
    QIcon image() const { return image_; }
    void setImage(const QIcon& image);
    QString toolTip() const { return toolTip_; }
    void setToolTip(const QString& toolTip);
    QString accessibilityHelp() const { return accessibilityHelp_; }
    void setAccessibilityHelp(const QString& help);
    // What assistive technologies call the button (the description of its image).
    QString accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(const QString& label);

    // The button's rectangle on screen, in the y-up space; none while no window holds it.
    std::optional<ScreenRect> frame() const;
    // The window that holds the button exists and is visible.
    bool isInVisibleWindow() const;

    StatusItem& item() const { return item_; }

    void sendClick(Platform::MouseButton button);
    void sendPointerEntered();
    void sendPointerExited();

    // A drop target on the button (the KavoDock item's): whether it takes what a drag offers,
    // whether an acceptable drag hovers it, and the drop itself. Unset, the button takes no
    // drops. A presentation calls them as drags cross its button; tests call them directly.
    std::function<bool(const QMimeData&)> acceptsDrop;
    std::function<void(bool)> dropTargeted;
    std::function<void(const QMimeData&)> dropped;

signals:
    // Sent on the button's release, like a menu-bar button.
    void clicked(Platform::MouseButton button);
    void pointerEntered();
    void pointerExited();
    void appearanceChanged();

private:
    friend class StatusItem;
    explicit StatusBarButton(StatusItem& item);

    StatusItem& item_;
    QString title_;
    QIcon image_;
    QString toolTip_;
    QString accessibilityHelp_;
    QString accessibilityLabel_;
};

// One item of the app's status bar: its length, whether it is shown, and the autosave name
// under which the bar remembers its visibility across runs. Made only by `StatusBar::makeItem`.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    ~StatusItem() override;

    // Points; `StatusBar::squareLength` and `StatusBar::variableLength` are the two special
    // values, anything positive is a fixed width.
    double length() const { return length_; }
    void setLength(double length);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    QString autosaveName() const { return autosaveName_; }
    // Takes the visibility the bar remembers under the name, when it remembers one.
    void setAutosaveName(const QString& name);

    StatusBarButton& button() const { return *button_; }
    // The bar that made the item; none once that bar is gone.
    StatusBar* statusBar() const { return bar_.data(); }

signals:
    void changed();

private:
    friend class StatusBar;
    StatusItem(StatusBar& bar, double length);

    QPointer<StatusBar> bar_;
    double length_;
    bool visible_ = true;
    QString autosaveName_;
    std::unique_ptr<StatusBarButton> button_;
};

// The app's status bar (decision 7): the model of its items (order, lengths, visibility,
// autosave names, button frames), menus popped up at a point, and global mouse-down monitors.
// The model is shared by every backend; a backend only presents it (tray icons or a bar window
// of its own on Linux, nothing in the simulation) and reports where the buttons are.
//
// A new item stands left of every item made before it, as in a menu bar, so the order in
// which items are made is their order on screen from right to left. Main thread only.
class StatusBar : public QObject {
    Q_OBJECT
public:
    static constexpr double squareLength = -2;
    static constexpr double variableLength = -1;

    ~StatusBar() override;

    // A new item, shown, with no autosave name yet.
    std::shared_ptr<StatusItem> makeItem(double length);
    void removeItem(const StatusItem& item);
    // Every item in the order it was made (rightmost first on screen).
    QList<std::shared_ptr<StatusItem>> items() const { return items_; }
    // The shown items as they stand on screen, left to right.
    QList<StatusItem*> shownItemsLeftToRight() const;
    // Puts the listed items in this order, left to right, in the places they take together;
    // every other item keeps its place.
    void arrange(const QList<const StatusItem*>& leftToRight);

    std::optional<bool> rememberedVisibility(const QString& autosaveName) const;

    // Where a presentation put the item's button; none when it shows the item nowhere.
    virtual std::optional<ScreenRect> buttonFrame(const StatusItem& item) const = 0;
    virtual bool isButtonInVisibleWindow(const StatusItem& item) const = 0;

    // Shows `menu` with its top-left corner at `topLeft` (y-up) and returns at once.
    virtual void popUpMenu(QMenu& menu, ScreenPoint topLeft) = 0;

    // Puts what changed on screen now instead of at the next turn of the event loop, and
    // sends it to the display at once, so a launch can show the bar before its slower steps.
    virtual void showPendingNow() {}

    // Mouse-down monitors for the whole display: each handler hears every button press of
    // the left, right or another button, in any app (scroll wheels are not buttons here).
    // They never see keys. Handlers run on the main thread; a handler may remove monitors.
    using MouseDownHandler = std::function<void(MouseButton)>;
    int addGlobalMouseDownMonitor(MouseDownHandler handler);
    void removeGlobalMouseDownMonitor(int token);
    int globalMouseDownMonitorCount() const { return static_cast<int>(monitors_.size()); }
    // The same source also tells button releases, to monitors of their own (the floating dock
    // learns so that a drag from another app has ended).
    using MouseUpHandler = std::function<void(MouseButton)>;
    int addGlobalMouseUpMonitor(MouseUpHandler handler);
    void removeGlobalMouseUpMonitor(int token);
    int globalMouseUpMonitorCount() const { return static_cast<int>(upMonitors_.size()); }

signals:
    // Something a presentation shows changed: the items, their order, lengths, visibility or
    // looks.
    void contentChanged();

protected:
    StatusBar() = default;
    // A backend calls it for each press its source reports.
    void deliverGlobalMouseDown(MouseButton button);
    void deliverGlobalMouseUp(MouseButton button);
    // The first monitor (of either kind) came or the last one went: a backend starts or stops
    // its source.
    virtual void setGlobalMouseDownSourceActive(bool active) = 0;
    // A backend may keep remembered visibility beyond the process.
    virtual void storeRememberedVisibility(const QString& autosaveName, bool visible);
    virtual std::optional<bool> loadRememberedVisibility(const QString& autosaveName) const;

private:
    friend class StatusItem;
    void remember(const QString& autosaveName, bool visible);

    QList<std::shared_ptr<StatusItem>> items_;
    mutable QHash<QString, bool> remembered_;
    std::map<int, MouseDownHandler> monitors_;
    std::map<int, MouseUpHandler> upMonitors_;
    int nextMonitorToken_ = 1;
};

} // namespace Platform
