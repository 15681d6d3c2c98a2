#pragma once

class FloatingKavoDock;

// The status item the minimized floating dock leaves behind: an icon with the count of what the
// dock holds, which brings the dock back on a click and takes drops like the dock zone. Main
// thread only.
class FloatingDockStatusItem final {
public:
    explicit FloatingDockStatusItem(FloatingKavoDock& dock) : dock_(dock) {}

    bool isShown() const { return shown_; }
    void install();
    void hide();
    // Writes the count, the tooltip and the accessibility label again.
    void update();
    // Forgets that the item was ever made, for the next test.
    void reset();

private:
    FloatingKavoDock& dock_;
    bool buttonReady_ = false;
    bool shown_ = false;
};
