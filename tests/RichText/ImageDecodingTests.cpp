#include "Platform/ImageDecoding.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

QByteArray encoded(QSize size, const char* format,
                   QImageIOHandler::Transformations transformation = {})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(transformation);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

quint32 crc32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG whose header claims a size no preview should ever allocate.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = encoded(QSize(2, 2), "png");
    // The IHDR chunk starts at byte 8: length, type, width, height, ...; its CRC covers the type
    // and the 13 data bytes.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    qToBigEndian(crc32(QByteArrayView(png).sliced(12, 17)), png.data() + 29);
    return png;
}

// Qt writes no GIF: a one-colour GIF whose screen and image say `size`; its pixel data covers one
// pixel, which readers accept and pad.
QByteArray gif(QSize size)
{
    QByteArray bytes("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                     "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                     36);
    qToLittleEndian(quint16(size.width()), bytes.data() + 6);
    qToLittleEndian(quint16(size.height()), bytes.data() + 8);
    qToLittleEndian(quint16(size.width()), bytes.data() + 24);
    qToLittleEndian(quint16(size.height()), bytes.data() + 26);
    return bytes;
}

// A small real JPEG whose frame header claims `size`; its scan covers far less.
QByteArray jpegClaiming(QSize size)
{
    QByteArray jpeg = encoded(QSize(16, 16), "jpeg");
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    EXPECT_GE(frame, 0);
    qToBigEndian(quint16(size.height()), jpeg.data() + frame + 5);
    qToBigEndian(quint16(size.width()), jpeg.data() + frame + 7);
    return jpeg;
}

} // namespace

TEST(ImageDecoding, PixelSizeComesFromTheHeaderOfEveryPreviewFormat)
{
    struct Case {
        const char* format;
        QSize size;
    };
    const Case cases[] = {{"png", {300, 200}},
                          {"jpeg", {64, 48}},
                          {"bmp", {5, 7}},
                          {"tiff", {40, 30}},
                          {"webp", {33, 22}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(QImageWriter::supportedImageFormats().contains(c.format))
            << "scripts/setup installs it";
        EXPECT_EQ(ImageDecoding::pixelSize(encoded(c.size, c.format)), c.size);
    }
    EXPECT_EQ(ImageDecoding::pixelSize(gif({17, 9})), QSize(17, 9));
    EXPECT_EQ(ImageDecoding::thumbnail(gif({17, 9}), 96).size(), QSize(17, 9));
    EXPECT_EQ(ImageDecoding::pixelSize(pngClaiming(60000, 50000)), QSize(60000, 50000));
    EXPECT_EQ(ImageDecoding::pixelSize({}), std::nullopt);
    EXPECT_EQ(ImageDecoding::pixelSize("not an image at all"), std::nullopt);
    EXPECT_EQ(ImageDecoding::pixelSize(encoded({300, 200}, "png").left(20)), std::nullopt);
}

TEST(ImageDecoding, ThumbnailsFitTheirLongerSideAndAreNeverEnlarged)
{
    struct Case {
        const char* name;
        QByteArray data;
        int maxPixels;
        QSize expected;
    };
    const Case cases[] = {
        {"wide photo", encoded({400, 200}, "jpeg"), 100, {100, 50}},
        {"tall png", encoded({30, 300}, "png"), 60, {6, 60}},
        {"small icon", encoded({20, 20}, "png"), 48, {20, 20}},
        {"thin strip", encoded({1000, 10}, "png"), 320, {320, 3}},
        {"turned by its metadata",
         encoded({40, 20}, "jpeg", QImageIOHandler::TransformationRotate90),
         100,
         {20, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageDecoding::thumbnail(c.data, c.maxPixels).size(), c.expected);
    }
}

TEST(ImageDecoding, UntrustedBytesGiveNoImage)
{
    struct Case {
        const char* name;
        QByteArray data;
    };
    QByteArray oversized(ImageDecoding::maxInputBytes + 1, '\0');
    oversized.replace(0, 8, "\x89PNG\r\n\x1a\n");
    const Case cases[] = {
        {"empty", {}},
        {"text", "hello"},
        {"truncated png", encoded({300, 200}, "png").left(60)},
        {"header claims 60000 x 50000", pngClaiming(60000, 50000)},
        {"larger than the input limit", oversized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ImageDecoding::thumbnail(c.data, 96).isNull());
    }
    EXPECT_TRUE(ImageDecoding::thumbnail(encoded({10, 10}, "png"), 0).isNull());
}

TEST(ImageDecoding, HeadersClaimingHugeSizesAreRefusedBeforeDecoding)
{
    struct Case {
        const char* name;
        QByteArray data;
        bool within;
    };
    const Case cases[] = {
        {"gif at the full-size limit", gif({4096, 4096}), true},
        {"gif one row above it", gif({4096, 4097}), false},
        {"35 bytes of gif claiming 8000 x 8000", gif({8000, 8000}), false},
        {"png claiming 60000 x 50000", pngClaiming(60000, 50000), false},
        {"jpeg of 120 megapixels decodes scaled", jpegClaiming({12000, 10000}), true},
        {"jpeg claiming 65000 x 65000", jpegClaiming({65000, 65000}), false},
        {"an ordinary photo", encoded({400, 300}, "jpeg"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageDecoding::withinDecodeLimits(c.data), c.within);
        if (!c.within) {
            EXPECT_TRUE(ImageDecoding::thumbnail(c.data, 320).isNull());
            EXPECT_TRUE(ImageDecoding::pixelSize(c.data).has_value())
                << "the stated size still lays the preview out";
        }
    }
    EXPECT_FALSE(ImageDecoding::withinDecodeLimits({}));
}
