#pragma once

#include "Floating/ListPanels/ListPanelController.h"
#include "KavoDock/DraggableTile.h"
#include "KavoDock/KavoDockDropTarget.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDockKit/KavoDockItem.h"
#include "Platform/Geometry.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QStackedLayout;
class QToolButton;

// The menu-bar dock panel of the builds without the floating dock: a list panel under the
// module's icon that a drag anywhere opens as a drop target under the Shelf's item, and that a
// click on the icon toggles. It holds the dock's items as small tiles. Main thread only.
class KavoDockPanelController final : public ListPanelController {
    Q_OBJECT
public:
    static constexpr int panelSize = 260;
    static constexpr int draggingLevel = 102;
    static constexpr int restingLevel = 3;
    static constexpr int closeAfterDragMilliseconds = 250;
    // The Shelf's menu-bar button, y-up; none while it has none (set by the app's wiring).
    static inline std::function<std::optional<Platform::ScreenRect>()> shelfButtonFrame;
    // Opens the settings window at the KavoDock page (set by the app's wiring).
    static inline std::function<void()> openSettings;
    // Whether usage hints are on (set by the app's wiring); on while unset.
    static inline std::function<bool()> showUsageHints;

    KavoDockPanelController();
    static KavoDockPanelController& shared();
    void configure(QObject* appModel);

    // Opens the panel for the drag that has just started: under the Shelf's item, level 102,
    // not key; after the button's release it goes back to level 3 and, 0.25 s later, away
    // unless the drop added items.
    void showForDrag();
    // The release step and the check 0.25 s after it (tests call them).
    void dragButtonReleased();
    void checkAfterDrag();
    bool isWatchingDragEnd() const { return mouseUpToken_ != 0; }
    const QTimer& closeTimer() const { return closeTimer_; }
    int level() const;

    // The dock model the panel shows (the app model's, set by the app's wiring).
    void setModel(KavoDockModel* model);
    KavoDockModel* dockModel() const;

private:
    void watchForDragEnd(int itemCountBeforeDrag);
    QPointer<KavoDockModel> model_;
    int mouseUpToken_ = 0;
    int countBeforeDrag_ = 0;
    QTimer closeTimer_;
};

// A small draggable tile of one dock item in the menu-bar panel: a picture and its name; a click
// copies it, the × and the menu remove it, a drag out takes it away.
class KavoDockItemTile final : public QWidget {
    Q_OBJECT
public:
    KavoDockItemTile(KavoDockModel& model, KavoDockItem item, QWidget* parent = nullptr);
    const KavoDockItem& item() const { return item_; }
    DragSourceContainerView* tile() const { return tile_; }
    void removeClosingWhenEmpty();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintPicture();
    KavoDockModel& model_;
    KavoDockItem item_;
    DragSourceContainerView* tile_ = nullptr;
    QLabel* picture_ = nullptr;
    QImage image_;
};

// The content of the menu-bar dock panel: the items in a grid (or the empty state), a drop area
// over all of it and the footer.
class KavoDockView final : public QWidget {
    Q_OBJECT
public:
    // `Footer`: Settings (closes the panel, opens the KavoDock settings page) and Close.
    class Footer final : public QWidget {
    public:
        explicit Footer(QWidget* parent = nullptr);
        static void openSettingsEverywhere();
        QToolButton* settings() const { return settings_; }
        QToolButton* close() const { return close_; }

    private:
        QToolButton* settings_ = nullptr;
        QToolButton* close_ = nullptr;
    };

    explicit KavoDockView(KavoDockModel& model, QWidget* parent = nullptr);
    bool isTargeted() const { return targeted_; }
    QList<KavoDockItemTile*> tiles() const;
    QLabel* emptyDescription() const { return emptyDescription_; }
    Footer* footer() const { return footer_; }
    KavoDockDropTarget::DropView* dropView() const { return dropView_; }
    void refresh();
    // Appends what a drop of `data` becomes, in the order received; false when nothing came.
    bool drop(const QMimeData& data);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setTargeted(bool targeted);
    KavoDockModel& model_;
    QStackedLayout* stack_ = nullptr;
    QWidget* grid_ = nullptr;
    QGridLayout* gridLayout_ = nullptr;
    QLabel* emptyIcon_ = nullptr;
    QLabel* emptyDescription_ = nullptr;
    Footer* footer_ = nullptr;
    KavoDockDropTarget::DropView* dropView_ = nullptr;
    bool targeted_ = false;
};

// The KavoDock page of the settings window: its module switch.
class KavoDockSettings final : public QWidget {
    Q_OBJECT
public:
    // `switched` runs when the switch changes while the page is shown.
    KavoDockSettings(KavoDockModel& model, std::function<void()> switched,
                     QWidget* parent = nullptr);
    QWidget* toggle() const { return toggle_; }

private:
    QWidget* toggle_ = nullptr;
};
