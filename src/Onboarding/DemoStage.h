#pragma once

// The rounded grey tile on which the welcome view and the tour view show a frame scene: an
// opaque grey (the same greys the capture pass puts behind the frames it photographs), the
// content inset by 10 pt, a faint border. Its height is the holder's; it takes all the width.
#include <QWidget>

class DemoStage final : public QWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 18;
    static constexpr int inset = 10;
    // The backdrop's white level in each appearance.
    static constexpr double lightGrey = 0.935;
    static constexpr double darkGrey = 0.13;

    // Takes `content` as its child.
    DemoStage(int height, QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
};
