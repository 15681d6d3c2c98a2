#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QLabel>
#include <QMovie>
#include <QSize>

#include <memory>

// GIF bytes played as an animation, scaled proportionally to the view. Unreadable bytes show
// nothing. The view keeps the animation it was made with.
class AnimatedImageView : public QLabel {
    Q_OBJECT
public:
    explicit AnimatedImageView(const QByteArray& data, QWidget* parent = nullptr);

    bool isPlaying() const;
    QMovie* movie() const { return movie_.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QByteArray data_;
    QBuffer buffer_;
    std::unique_ptr<QMovie> movie_;
    QSize frameSize_;
};
