#pragma once

#include <QString>

#include <optional>

// Where the floating dock stands: its composition (the drawn dock, the panel less its 28-pt
// margin) keeps a saved distance from the top-right corner of the screen's visible frame. All
// frames here are in screen space with y up.
namespace DockPlacement {

inline constexpr double margin = 28;

struct Frame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    friend bool operator==(const Frame&, const Frame&) = default;
};

// Leftwards from the right edge (x) and downwards from the top edge (y).
struct Offset {
    double x = 16;
    double y = 10;
    friend bool operator==(const Offset&, const Offset&) = default;
};

// The saved offset: (16, 10) while no x is stored, whatever y holds; a missing y reads as 0.
Offset offset(std::optional<double> storedX, std::optional<double> storedY);
// Kept 8 pt inside the left, right and bottom edges and never above the top edge; the right
// and top clamps win, so a composition too big for the frame keeps 8 pt from the right edge
// and touches the top.
Frame compositionFrame(double width, double height, const Frame& visible, const Offset& offset);
// What a move of the dock by the user stores: never below 0 on either axis.
Offset offsetAfterMove(const Frame& visible, const Frame& composition);
// The strip's longest extent: 62% of the visible width, at most 900.
double maxLength(double visibleWidth);

} // namespace DockPlacement

// The texts of the dock that depend on its content.
namespace DockTexts {
// "Kavo Dock and Kavo Share — 3 items. Click to show."
QString statusToolTip(int count);
// The share column's note line; none when there is nothing to say.
std::optional<QString> shareNote(const std::optional<QString>& message, bool waitingForSpace,
                                 const QStringList& sharing);
} // namespace DockTexts
