#pragma once

#include "AppSupport/SettingsTab.h"
#include "Floating/StatusItems/StatusItemHint.h"
#include "Platform/Geometry.h"
#include "ShelfKit/Tier.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QTimer;
class RevealPanel;

namespace Platform {
class StatusItem;
}

// The Shelf's three status items: the Shelf item the user clicks (the reveal button) and the
// two dividers that mark the hidden sections of the bar where the allow list does not hide.
// A left click opens or closes the Shelf's panel, a right click the app menu at the Shelf
// page. While started it shows the dividers a hiding tier needs, at the start and whenever the
// Shelf's tiers change (once the mouse is let go when a button is held then). Main thread only.
class MenuBarController final : public QObject {
    Q_OBJECT
public:
    // How soon a change met while a mouse button is held is tried again.
    static constexpr int heldRetryMilliseconds = 500;

    static MenuBarController& shared();
    static void resetSharedForTesting();
    ~MenuBarController() override;

    // The usage hint over the Shelf's button; none until the button is made.
    StatusItemHint* shelfHint() const { return shelfHint_.data(); }

    // Set at launch: whether a tier holds items.
    std::function<bool(Tier)> sectionHasItems;
    // The panel the reveal button opens: shown under the button's frame (y-up), or dismissed.
    std::function<void(std::optional<Platform::ScreenRect>)> showPanel;
    std::function<void()> dismissPanel;
    std::function<bool()> isPanelVisible;

    void start();
    void stop();
    bool isStarted() const { return started_; }
    // Shows the dividers the tiers need (every change of the tiers does the same, untraced).
    void reconcile();
    void toggle();
    bool isRevealed() const { return revealed_; }
    // Every change is followed by `updateAppearance()`.
    void setRevealed(bool revealed);
    void updateAppearance();

    QMenu* makeAppMenu(SettingsTab settingsTab) const;
    Platform::StatusItem* revealItem() const;
    // The reveal button's frame on screen (y-up); none when it stands in no window.
    std::optional<Platform::ScreenRect> revealButtonScreenFrame() const;
    // Where an item of the tier is dropped (top-left space): just left of its divider (right
    // of the hidden divider for `visible`); none when the divider stands nowhere.
    std::optional<QPointF> destination(Tier tier) const;

    // Whether a mouse button is held (a reconcile then waits); tests replace it.
    std::function<bool()> mouseButtonHeld;

    // The strip of hidden items the other builds open; none before its first showing.
    RevealPanel* revealPanel() const { return revealPanel_.get(); }

private:
    MenuBarController();
    void clicked(int button);
    void reconcileNow();
    void installItems();
    void showRevealPanel();

    bool started_ = false;
    // Only while a change waits for a held mouse button.
    std::unique_ptr<QTimer> heldRetry_;
    QMetaObject::Connection tiersChanged_;
    bool revealed_ = false;
    QPointer<StatusItemHint> shelfHint_;
    std::unique_ptr<RevealPanel> revealPanel_;
};
