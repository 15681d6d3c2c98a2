// The process-wide caches behind the content previews of the floating panels: the clipboard
// cards, the KavoList cards and editor and the dock's card faces show rich text and images
// through it, so a panel shown again decodes nothing. The caller's key stands for the content;
// two calls with one key are taken to mean the same bytes. Failures are never cached, so bytes
// that no reader accepts are decoded (and counted) again on the next call, once per call.
// Main thread only; `attributedLater` and `thumbnailLater` read on workers of their own.
#pragma once

#include "Platform/RichText.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A decoded thumbnail and its size in points (half its pixels, each halved as an integer).
struct PreviewThumbnail {
    QImage image;
    QSizeF size;
};

class ContentPreviewCache {
public:
    static constexpr int textCountLimit = 500;
    static constexpr int thumbnailCountLimit = 300;

    // The rich text of `data` (RTF, flat RTFD or HTML, told apart by its first bytes); null
    // when no reading succeeds. A `maxLength` of 0 or more reads RTF only as far as that many
    // characters, for a preview that shows no more (cached apart from the whole reading).
    static std::shared_ptr<const Platform::AttributedText>
    attributed(const QByteArray& data, const QString& key, qsizetype maxLength = -1);
    // The rich text as already read with this key and `maxLength`, without reading; null while
    // it is not.
    static std::shared_ptr<const Platform::AttributedText> cachedAttributed(const QString& key,
                                                                            qsizetype maxLength);
    // The rich text read off the main thread and cached, handed to `done` on the main thread
    // while `context` lives (null when no reading succeeds); at once when it is cached. Calls
    // for one key and length while its reading runs share that reading. For copies whose
    // reading would hold the main loop.
    using TextDone = std::function<void(std::shared_ptr<const Platform::AttributedText>)>;
    static void attributedLater(const QByteArray& data, const QString& key, qsizetype maxLength,
                                QObject* context, TextDone done);
    // A thumbnail whose longer side is at most `maxPixels`; cached per key and size.
    static std::shared_ptr<const PreviewThumbnail> thumbnail(const QByteArray& data,
                                                             const QString& key, int maxPixels);
    // The thumbnail as already decoded, without decoding; null while it is not.
    static std::shared_ptr<const PreviewThumbnail> cachedThumbnail(const QString& key,
                                                                   int maxPixels);
    // The thumbnail decoded off the main thread and cached, handed to `done` on the main thread
    // while `context` lives (null when no decoding succeeds); for pictures whose decoding
    // would hold the main loop.
    using ThumbnailDone = std::function<void(std::shared_ptr<const PreviewThumbnail>)>;
    static void thumbnailLater(const QByteArray& data, const QString& key, int maxPixels,
                               QObject* context, ThumbnailDone done);
    // The pixel size the image's header states; decodes no pixels and is not cached.
    static std::optional<QSizeF> pixelSize(const QByteArray& data);

    // Decodes since launch, one per cache miss, counted before decoding; never reset.
    static qint64 textDecodes();
    static qint64 thumbnailDecodes();
};
