#include "Clipboard/RichClipPreview.h"

#include "Floating/Pieces/ContentPreviewCache.h"

#include <QCache>
#include <QList>

#include <algorithm>
#include <optional>
#include <utility>

namespace RichClipPreview {
namespace {

using Preview = std::shared_ptr<const Platform::AttributedText>;

// The size a run without a size of its own is taken to have.
constexpr double defaultPointSize = 12;

QCache<QString, Preview>& cache()
{
    static QCache<QString, Preview> previews(cacheCostLimit);
    return previews;
}

qint64 readCount = 0;

QString keyOf(const QString& cacheKey, double bodySize)
{
    return cacheKey + u'|' + QString::number(qint64(bodySize));
}

qsizetype costOf(const Platform::AttributedText& text)
{
    return qsizetype(sizeof(Platform::AttributedText)) +
           text.text().size() * qsizetype(sizeof(QChar)) +
           text.runs().size() * qsizetype(sizeof(Platform::TextRun));
}

std::optional<Platform::AttributedText> read(const QByteArray& data)
{
    using Kind = Platform::RichTextFormat::Kind;
    switch (Platform::RichTextFormat::detect(data)) {
    case Kind::rtf:
        return Platform::RichText::readRtf(data, maxCharacters);
    case Kind::rtfd:
        return Platform::RichText::readRtfd(data, maxCharacters);
    case Kind::html:
        return Platform::RichText::readHtml(data, maxCharacters);
    }
    return std::nullopt;
}

// The size most of the text is set in: the preview's sizes are shares of it.
double baseSize(const Platform::AttributedText& text)
{
    QList<std::pair<double, qsizetype>> tally;
    for (const Platform::TextRun& run : text.runs()) {
        const double size = run.attributes.pointSize.value_or(defaultPointSize);
        auto it = std::find_if(tally.begin(), tally.end(),
                               [size](const auto& entry) { return entry.first == size; });
        if (it == tally.end())
            tally.append({size, run.length});
        else
            it->second += run.length;
    }
    double base = defaultPointSize;
    qsizetype most = 0;
    for (const auto& [size, length] : std::as_const(tally)) {
        if (length > most) {
            base = size;
            most = length;
        }
    }
    return base;
}

qsizetype trimmedLength(const QString& text)
{
    qsizetype length = text.size();
    while (length > 0 && text.at(length - 1).isSpace())
        --length;
    return length;
}

Platform::AttributedText rebuilt(const Platform::AttributedText& text, double bodySize)
{
    const double base = baseSize(text);
    const Platform::AttributedText kept = text.left(trimmedLength(text.text()));
    Platform::AttributedText result;
    for (const Platform::TextRun& run : kept.runs()) {
        const Platform::TextAttributes& from = run.attributes;
        Platform::TextAttributes to;
        const double ratio = from.pointSize && base > 0 ? *from.pointSize / base : 1.0;
        to.pointSize = bodySize * std::clamp(ratio, smallestRatio, largestRatio);
        to.bold = from.bold;
        to.italic = from.italic;
        to.underline = from.underline;
        to.strikeOut = from.strikeOut;
        if (from.foreground && !isBlackOrWhite(*from.foreground))
            to.foreground = from.foreground;
        result.append(kept.text().mid(run.start, run.length), to);
    }
    return result;
}

} // namespace

Preview attributed(const QByteArray& data, const QString& cacheKey, double bodySize)
{
    const QString key = keyOf(cacheKey, bodySize);
    if (Preview* hit = cache().object(key))
        return *hit;
    ++readCount;
    const std::optional<Platform::AttributedText> text = read(data);
    if (!text || text->isEmpty())
        return nullptr;
    auto preview = std::make_shared<const Platform::AttributedText>(rebuilt(*text, bodySize));
    cache().insert(key, new Preview(preview), costOf(*preview));
    return preview;
}

Preview cached(const QString& cacheKey, double bodySize)
{
    if (Preview* hit = cache().object(keyOf(cacheKey, bodySize)))
        return *hit;
    return nullptr;
}

void attributedLater(const QByteArray& data, const QString& cacheKey, double bodySize,
                     QObject* context, Done done)
{
    if (Preview hit = cached(cacheKey, bodySize)) {
        done(hit);
        return;
    }
    ++readCount;
    ContentPreviewCache::attributedLater(
        data, cacheKey, maxCharacters, context,
        [cacheKey, bodySize, done = std::move(done)](Preview text) {
            if (!text || text->isEmpty()) {
                done(nullptr);
                return;
            }
            // Another row may have had it meanwhile.
            Preview preview = cached(cacheKey, bodySize);
            if (!preview) {
                // A few thousand characters at most: cheap beside the reading.
                preview =
                    std::make_shared<const Platform::AttributedText>(rebuilt(*text, bodySize));
                cache().insert(keyOf(cacheKey, bodySize), new Preview(preview), costOf(*preview));
            }
            done(preview);
        });
}

bool isBlackOrWhite(const QColor& color)
{
    if (!color.isValid())
        return true;
    const QColor rgb = color.toRgb();
    const float red = rgb.redF(), green = rgb.greenF(), blue = rgb.blueF();
    const float max = std::max({red, green, blue});
    const float min = std::min({red, green, blue});
    if (max - min >= 0.08f)
        return false;
    return max < 0.25f || min > 0.85f;
}

qint64 reads()
{
    return readCount;
}

} // namespace RichClipPreview
