// Image previews for the cards of the floating panels; decoding goes through
// ContentPreviewCache, off the main thread for large pictures. Main thread only.
#pragma once

#include "Floating/Pieces/ContentPreviewCache.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class AnimatedImageView;

// The size an image preview takes in its box and the thumbnail size it asks for.
struct ImagePreviewLayout {
    QSizeF natural;
    qreal scale = 1;
    QSizeF frame;
    int thumbnailPixels = 0;

    // `pixelSize` absent means the bytes are no image: the layout assumes 200 x 150 points.
    static ImagePreviewLayout compute(const std::optional<QSizeF>& pixelSize,
                                      const QSizeF& maxSize);
};

// An image fitted into `maxSize` (never enlarged, at least 24 points each way), with rounded
// corners and a soft shadow: the animation for GIFs, else a cached thumbnail stretched to the
// frame, else the "photo" symbol (also while a large picture's thumbnail is being decoded).
class ImageContentPreview : public QWidget {
    Q_OBJECT
public:
    enum class Content { animation, thumbnail, placeholder };
    // Pictures of more bytes than this decode off the main thread, the placeholder showing
    // meanwhile; smaller ones decode at once.
    static constexpr qsizetype decodeLaterFrom = 2 * 1024 * 1024;

    ImageContentPreview(const QByteArray& data, const QString& key, bool isGIF,
                        const QSizeF& maxSize, QWidget* parent = nullptr);

    Content content() const { return content_; }
    const ImagePreviewLayout& layout() const { return layout_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImagePreviewLayout layout_;
    Content content_ = Content::placeholder;
    std::shared_ptr<const PreviewThumbnail> thumbnail_;
    AnimatedImageView* animation_ = nullptr;
};
