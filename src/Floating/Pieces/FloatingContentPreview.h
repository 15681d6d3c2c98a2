// The preview views that the cards of the floating panels embed: rich text recoloured for the
// panel, a still image fitted into a box, and an animated GIF. The clipboard cards, KavoList's
// cards and editor and the dock's card faces use them; decoding goes through
// ContentPreviewCache. Main thread only.
#pragma once

#include "Floating/Pieces/ContentPreviewCache.h"
#include "Platform/RichText.h"

#include <QBuffer>
#include <QLabel>
#include <QMovie>
#include <QTextDocument>
#include <QWidget>

#include <memory>

// Rich text as a wrapping label of at most `maxLines` lines (0: no limit). Black, white and
// near-grey text is drawn in the panel's label colour so it stays legible in either appearance;
// coloured text keeps its colour.
class RichTextPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 320;
    // The most characters one shown line is taken to hold, far more than fit at any card width.
    static constexpr int maxLineLength = 1000;

    explicit RichTextPreview(const Platform::AttributedText& text, int maxLines = 0,
                             QWidget* parent = nullptr);

    void setText(const Platform::AttributedText& text);
    void setMaxLines(int maxLines);
    int maxLines() const { return maxLines_; }

    // A recoloured copy; an absent foreground means the label colour. `dark` is accepted for the
    // callers that know their appearance: the rules hold in both.
    static Platform::AttributedText adapted(const Platform::AttributedText& text, bool dark);
    // How much of `text` can appear within `maxLines` lines (all of it without a limit): the
    // preview lays out only that much.
    static qsizetype shownLength(const QString& text, int maxLines);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    qreal visibleHeight(qreal width) const;

    Platform::AttributedText text_;
    int maxLines_ = 0;
    mutable QTextDocument document_;
};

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
// frame, else the "photo" symbol.
class ImageContentPreview : public QWidget {
    Q_OBJECT
public:
    enum class Content { animation, thumbnail, placeholder };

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
