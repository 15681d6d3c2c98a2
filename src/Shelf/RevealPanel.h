#pragma once

#include "Floating/ListPanels/ListPanel.h"
#include "ShelfKit/MenuBarItemID.h"

#include <QAbstractButton>

#include <functional>

class OrganizerModel;

// The strip of the Shelf's hidden items that the Shelf's icon opens in the builds that are
// neither the shipping app nor a prototype launch: one icon button per item of the "Shelved"
// tier, or "Nothing hidden". Rebuilt whenever the organizer's arrangement or scan changes.
class HiddenShelfView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 4;
    static constexpr int iconSide = 24;
    static constexpr int buttonPadding = 8;
    static constexpr int emptyPadding = 12;

    explicit HiddenShelfView(OrganizerModel& model, QWidget* parent = nullptr);
    void rebuild();
    QList<QAbstractButton*> buttons() const { return buttons_; }
    // The ids of the items the buttons open, in order.
    QList<MenuBarItemID> itemIDs() const { return ids_; }
    // Told once an item was opened from a button.
    std::function<void()> onOpened;

signals:
    void rebuilt();

private:
    OrganizerModel& model_;
    QList<MenuBarItemID> ids_;
    QList<QAbstractButton*> buttons_;
};

// The small panel around the hidden items' strip: opaque, rounded, sized to its content. It
// takes the keyboard when shown; losing it, or on Escape, it orders itself out and runs
// `onResignKey`. Made once by the Shelf's controller and reused.
class RevealPanel final : public ListPanel {
    Q_OBJECT
public:
    static constexpr int panelLevel = 101;
    static constexpr int initialWidth = 260;

    explicit RevealPanel(HiddenShelfView* content);
    HiddenShelfView* view() const { return view_; }
    std::function<void()> onResignKey;
    // Orders the panel front and asks for the keyboard.
    void present();
    void fitContent();

private:
    HiddenShelfView* view_;
};
