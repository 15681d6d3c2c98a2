#pragma once

#include "Floating/Look/Theme.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

// A round colour swatch of the Appearance pane and of a tool's highlight row: a 16-point
// circle, a dot while selected, a faint inner border and, for the swatch that stands for the
// highlight colour itself, an outer ring. Only the circle takes clicks; a click runs `choose`.
class AccentSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 16;
    static constexpr int dotSide = 6;
    static constexpr int ringOutset = 3;

    AccentSwatch(const Theme& theme, bool selected, bool ring, std::function<void()> choose,
                 QWidget* parent = nullptr);

    const Theme& theme() const { return theme_; }
    bool isSelected() const { return selected_; }
    bool hasRing() const { return ring_; }
    // None: the rainbow gradient of a theme without shades.
    const std::optional<QColor>& fill() const { return fill_; }
    QSize sizeHint() const override;

protected:
    AccentSwatch(const Theme& theme, bool selected, std::optional<QColor> fill,
                 std::function<void()> choose, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRectF circle() const;

    Theme theme_;
    bool selected_;
    bool ring_;
    std::optional<QColor> fill_;
};

// One swatch of a tool's "Custom highlight" row: the theme's colour, the desktop's accent for
// the system theme, without a ring.
class ToolAccentSwatch final : public AccentSwatch {
    Q_OBJECT
public:
    ToolAccentSwatch(const Theme& theme, bool selected, std::function<void()> choose,
                     QWidget* parent = nullptr);
};
