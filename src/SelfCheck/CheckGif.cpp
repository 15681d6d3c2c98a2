#include "SelfCheck/CheckGif.h"

namespace CheckGif {

namespace {

void put(QByteArray& out, std::initializer_list<int> bytes)
{
    for (int byte : bytes)
        out.append(char(byte));
}

// One frame in colour `index` of the global table, written as uncompressed LZW: a clear code
// before every two pixels keeps every code one bit wider than the table's, so no dictionary
// is ever needed.
void appendFrame(QByteArray& out, int width, int height, int index, int tableBits,
                 int delayHundredths)
{
    put(out, {0x21, 0xF9, 4, 0x04, delayHundredths & 0xFF, delayHundredths >> 8, 0, 0});
    put(out, {0x2C, 0, 0, 0, 0, width & 0xFF, width >> 8, height & 0xFF, height >> 8, 0});
    const int clear = 1 << tableBits;
    const int end = clear + 1;
    const int codeBits = tableBits + 1;
    QByteArray data;
    unsigned accumulator = 0;
    int bits = 0;
    const auto code = [&](int value) {
        accumulator |= unsigned(value) << bits;
        bits += codeBits;
        while (bits >= 8) {
            data.append(char(accumulator & 0xFF));
            accumulator >>= 8;
            bits -= 8;
        }
    };
    const int pixels = width * height;
    for (int pixel = 0; pixel < pixels; pixel += 2) {
        code(clear);
        code(index);
        if (pixel + 1 < pixels)
            code(index);
    }
    code(end);
    if (bits > 0)
        data.append(char(accumulator & 0xFF));
    put(out, {tableBits});
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        put(out, {int(block.size())});
        out.append(block);
    }
    put(out, {0});
}

} // namespace

QByteArray solidFrames(int width, int height, const QList<QColor>& colours, int delayHundredths)
{
    // The smallest table of at least four entries that holds every colour; the rest is black.
    int tableBits = 2;
    while ((1 << tableBits) < colours.size() && tableBits < 8)
        ++tableBits;
    QByteArray out("GIF89a");
    put(out, {width & 0xFF, width >> 8, height & 0xFF, height >> 8, 0xF0 | (tableBits - 1), 0, 0});
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QColor colour = i < colours.size() ? colours.at(i) : QColor(Qt::black);
        put(out, {colour.red(), colour.green(), colour.blue()});
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0", 14);
    put(out, {3, 1, 0, 0, 0});
    for (int i = 0; i < colours.size() && i < (1 << tableBits); ++i)
        appendFrame(out, width, height, i, tableBits, delayHundredths);
    put(out, {0x3B});
    return out;
}

} // namespace CheckGif
