#pragma once

#include "Floating/ListPanels/ListPanelController.h"
#include "KavoDock/KavoDockModel.h"
#include "Platform/Geometry.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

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
