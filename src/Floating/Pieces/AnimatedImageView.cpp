#include "Floating/Pieces/AnimatedImageView.h"

#include "Platform/ImageDecoding.h"

#include <QResizeEvent>

#include <algorithm>

AnimatedImageView::AnimatedImageView(const QByteArray& data, QWidget* parent)
    : QLabel(parent), data_(data)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAlignment(Qt::AlignCenter);
    // Every frame is decoded at the full size its header states.
    if (data_.isEmpty() || data_.size() > Platform::ImageDecoding::maxInputBytes ||
        !Platform::ImageDecoding::withinDecodeLimits(data_))
        return;
    buffer_.setData(data_);
    buffer_.open(QIODevice::ReadOnly);
    movie_ = std::make_unique<QMovie>(&buffer_);
    // A recognised header is not enough: the first frame must decode, or nothing plays.
    if (!movie_->isValid() || !movie_->jumpToFrame(0) || movie_->currentImage().isNull()) {
        movie_.reset();
        return;
    }
    frameSize_ = movie_->currentImage().size();
    setMovie(movie_.get());
    movie_->start();
}

bool AnimatedImageView::isPlaying() const
{
    return movie_ && movie_->state() == QMovie::Running;
}

void AnimatedImageView::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (movie_ && !frameSize_.isEmpty())
        movie_->setScaledSize(frameSize_.scaled(size(), Qt::KeepAspectRatio));
}
