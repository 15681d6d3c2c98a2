#pragma once

// The sizing of the floating world clock's strip for one layout pass: how far the clocks are
// scaled, whether the labels stand beside the faces, how long the strip is and whether it
// scrolls. A pure function of the edge, the length the framework allows and the clock count,
// so the strip and its tests share one rule.
struct ClockLayout;

struct ClockMetrics {
    double scale = 1;
    bool sideLabels = false;
    bool labelOnLeading = false;

    // Base geometry at scale 1.
    static constexpr double faceDiameter = 84;
    static constexpr double labelGap = 8;
    static constexpr double underCellWidth = 124, underCellHeight = 150, underSpacing = 14;
    static constexpr double sideCellWidth = 204, sideCellHeight = 84, sideSpacing = 10;
    static constexpr double sideLabelWidth = 112;
    // Fixed: the padding around the clocks, the gap to the controls, the three controls.
    static constexpr double padding = 14;
    static constexpr double controlsGap = 14;
    static constexpr double controlsLength = 110;
    static constexpr int maximumClocks = 8;

    // `count` is the number of shown clocks (1 … 8); `rightEdge` matters only for a vertical
    // strip, whose labels then stand toward the middle of the screen.
    static ClockLayout choose(bool horizontal, bool rightEdge, double maxLength, int count);

    friend bool operator==(const ClockMetrics&, const ClockMetrics&) = default;
};

// The metrics chosen for a strip, with its length along the edge and whether it scrolls.
struct ClockLayout {
    ClockMetrics metrics;
    double length = 0;
    bool scrolls = false;
};
