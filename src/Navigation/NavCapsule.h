#pragma once

#include "Floating/Panels/FloatingToolChoices.h"
#include "Navigation/KeyCombo.h"

#include <QAbstractButton>
#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class QLabel;
class QTimer;

// The pill-shaped button of the navigation panel: a symbol, a title and, when it leads to
// more, a chevron, tinted with its category's colour. It reacts to hover, keyboard focus and
// selection, and tells the shortcut that opens the same thing: through the usage hints, or,
// while those are off, through its own badge after the pointer rests on it for 0.45 s (an
// inline text at the right edge in the filling form of the vertical list). The rest is timed
// on the platform clock; `tick()` applies it.
class NavCapsule final : public QAbstractButton {
    Q_OBJECT
public:
    struct Config {
        QString title;
        QString symbol;
        QColor tint;
        NavCapsuleSize size = NavCapsuleSize::medium;
        bool opens = false;
        bool selected = false;
        bool focused = false;
        QString hint;
        std::optional<KeyCombo> shortcut;
        bool fillsWidth = false;
        std::function<void(bool)> onHoverChange;
        std::function<void()> action;
    };

    struct Measures {
        double height, padding, spacing, icon, title, chevron, inlineShortcut, minimumGap,
            cornerRadius, badgeOffset;
    };
    static Measures measures(NavCapsuleSize size);
    // The top and bottom opacities of the fill gradient.
    static std::pair<double, double> fillOpacities(bool selected, bool hovering,
                                                   bool increasedContrast);
    static constexpr double hintDelay = 0.45;

    explicit NavCapsule(Config config, QWidget* parent = nullptr);
    ~NavCapsule() override;

    const Config& config() const { return config_; }
    void setSelected(bool selected);
    void setFocused(bool focused);
    void setShortcut(std::optional<KeyCombo> shortcut);
    bool isHovering() const { return hovering_; }
    bool showsHint() const { return showsHint_; }
    // The own badge (row form) or inline shortcut (filling form) is on screen.
    bool showsShortcut() const;
    QString accessibleLabel() const;
    QString accessibleHint() const;
    QString chevronSymbol() const;
    QWidget* badge() const;

    void tick();
    // The pointer crossing the capsule, as the window system reports it (tests call these).
    void setHovering(bool inside);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void refresh();
    void placeBadge();
    bool increasedContrast() const;

    Config config_;
    bool hovering_ = false;
    // Where the pointer was when the capsule was made. The menu is made anew as it changes,
    // and an enter while the pointer is still there is the pointer resting where a capsule
    // appeared, not a move onto it: it counts once the pointer moves.
    QPoint madeUnder_;
    bool enteredResting_ = false;
    bool showsHint_ = false;
    std::optional<QDateTime> hintDue_;
    QTimer* hintTimer_ = nullptr;
    QUuid hintID_ = QUuid::createUuid();
    QPointer<QLabel> badge_;
};
