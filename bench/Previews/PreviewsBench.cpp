// Benchmarks of the content previews the floating panels' cards show. Each rich-text case is
// the whole way from copied bytes to a laid-out card: decode through the preview cache under a
// fresh key, the preview of at most 8 lines at the card's width, and one paint. The image cases
// build an image preview from headers that claim enormous sizes and report the peak growth of
// the resident set while doing so ("peakMiB"). Targets: every rich-text case under 100 ms, every
// image case under 50 ms and 64 MiB. The "...CardPrefix" cases read an RTF only as far as a
// clipboard card can show (its lines times the longest line a preview takes), as the cards do;
// the whole reading stays beside them for comparison.
//
//   build/Release/bench/Previews/PreviewsBench [--benchmark_filter=...]

#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/ImageContentPreview.h"
#include "Floating/Pieces/RichTextPreview.h"
#include "Platform/RichText.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QUuid>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

constexpr int cardLines = 8;
constexpr int cardWidth = 320;

QString freshKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// 10,000 runs in one paragraph: every word alternates bold, italic and a colour.
QByteArray manyRuns()
{
    QByteArray rtf =
        "{\\rtf1\\ansi{\\colortbl;\\red200\\green20\\blue20;\\red20\\green20\\blue200;}";
    for (int i = 0; i < 10000; ++i) {
        switch (i % 4) {
        case 0:
            rtf += "\\plain\\b word ";
            break;
        case 1:
            rtf += "\\plain\\i word ";
            break;
        case 2:
            rtf += "\\plain\\cf1 word ";
            break;
        default:
            rtf += "\\plain\\cf2\\ul word ";
            break;
        }
    }
    return rtf + "}";
}

// One paragraph of a million characters with no break opportunity (a pasted hash or base64).
QByteArray unbrokenParagraph()
{
    return "{\\rtf1\\ansi " + QByteArray(1000000, 'x') + "}";
}

// 20,000 nested list items, as a broken exporter or a hostile page produces them.
QByteArray deepHtml()
{
    QByteArray html = "<html><body>";
    for (int i = 0; i < 20000; ++i)
        html += "<ul><li>item";
    for (int i = 0; i < 20000; ++i)
        html += "</li></ul>";
    return html + "</body></html>";
}

// The largest RTF the readers accept: ordinary prose in formatted paragraphs.
QByteArray largestRtf()
{
    const QByteArray head =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Helvetica;}}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red180\\green0\\blue0;}\\f0\\fs24 ";
    const QByteArray paragraph =
        "The quick brown fox jumps over the lazy dog. {\\b Bold words} and {\\i italic ones} "
        "sit beside {\\cf2 red text} and caf\\'e9 cr\\'e8me \\u8364? prices.\\par\n";
    QByteArray rtf = head;
    rtf.reserve(Platform::RichText::maxInputBytes);
    while (rtf.size() + paragraph.size() + 1 <= Platform::RichText::maxInputBytes)
        rtf += paragraph;
    return rtf + "}";
}

// The characters a card's lines can show: what the clipboard card reads of an RTF.
constexpr qsizetype cardPrefix = qsizetype(cardLines) * RichTextPreview::maxLineLength;

// Bytes to card: decode under a fresh key (the whole text, or only the prefix a card can
// show), lay out at the card's width, paint once.
void buildPreview(benchmark::State& state, const QByteArray& data, qsizetype maxLength = -1)
{
    QImage canvas(cardWidth, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto text = ContentPreviewCache::attributed(data, freshKey(), maxLength);
        if (!text) {
            state.SkipWithError("no rich text decoded");
            return;
        }
        RichTextPreview preview(*text, cardLines);
        const int height = preview.heightForWidth(cardWidth);
        preview.resize(cardWidth, height);
        QPainter painter(&canvas);
        preview.render(&painter);
        benchmark::DoNotOptimize(height);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

// A card already shown whose panel switches between light and dark.
void switchAppearance(benchmark::State& state, const QByteArray& data)
{
    const auto text = ContentPreviewCache::attributed(data, freshKey());
    if (!text) {
        state.SkipWithError("no rich text decoded");
        return;
    }
    RichTextPreview preview(*text, cardLines);
    preview.resize(cardWidth, preview.heightForWidth(cardWidth));
    QPalette light = preview.palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(30, 30, 34));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 240));
    bool isDark = false;
    for (auto _ : state) {
        isDark = !isDark;
        preview.setPalette(isDark ? dark : light);
        benchmark::DoNotOptimize(preview.heightForWidth(cardWidth));
    }
}

// ---- Images -------------------------------------------------------------------------------

qint64 statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size()));
    }
    return 0;
}

// Resets the kernel's high-water mark of the resident set, so VmHWM tells the peak from here.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A GIF of 35 bytes whose screen and image descriptor claim `width` x `height`.
QByteArray gifClaiming(quint16 width, quint16 height)
{
    QByteArray bytes("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                     "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00",
                     35);
    qToLittleEndian(width, bytes.data() + 6);
    qToLittleEndian(height, bytes.data() + 8);
    qToLittleEndian(width, bytes.data() + 24);
    qToLittleEndian(height, bytes.data() + 26);
    return bytes;
}

// A small real JPEG whose frame header is rewritten to claim `width` x `height`.
QByteArray jpegClaiming(quint16 width, quint16 height)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // The baseline frame header: FF C0, length, precision, then height and width.
    const qsizetype sof = bytes.indexOf("\xff\xc0");
    if (sof >= 0) {
        qToBigEndian(height, bytes.data() + sof + 5);
        qToBigEndian(width, bytes.data() + sof + 7);
    }
    return bytes;
}

void buildImagePreview(benchmark::State& state, const QByteArray& data, bool isGIF)
{
    qint64 peakKiB = 0;
    for (auto _ : state) {
        resetPeak();
        const qint64 before = statusKiB("VmRSS");
        {
            ImageContentPreview preview(data, freshKey(), isGIF, QSizeF(160, 120));
            QImage canvas(preview.size(), QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&canvas);
            preview.render(&painter);
        }
        peakKiB = std::max(peakKiB, statusKiB("VmHWM") - before);
    }
    state.counters["peakMiB"] = double(peakKiB) / 1024.0;
}

} // namespace

BENCHMARK_CAPTURE(buildPreview, tenThousandRuns, manyRuns())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildPreview, millionUnbrokenCharacters, unbrokenParagraph())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildPreview, deepHtmlNesting, deepHtml())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildPreview, largestRtf, largestRtf())->Unit(benchmark::kMillisecond);
// The same RTF inputs read only as far as a card shows.
BENCHMARK_CAPTURE(buildPreview, tenThousandRunsCardPrefix, manyRuns(), cardPrefix)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildPreview, millionUnbrokenCharactersCardPrefix, unbrokenParagraph(),
                  cardPrefix)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildPreview, largestRtfCardPrefix, largestRtf(), cardPrefix)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(switchAppearance, tenThousandRuns, manyRuns())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(switchAppearance, largestRtf, largestRtf())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildImagePreview, gifClaiming8000, gifClaiming(8000, 8000), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildImagePreview, animatedGifClaiming8000, gifClaiming(8000, 8000), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildImagePreview, jpegClaiming65000, jpegClaiming(65000, 65000), false)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
