#include "InputSoundsKit/WavFile.h"

#include <QtEndian>

#include <cstring>

namespace WavFile {

namespace {

quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}
quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

constexpr quint16 formatPcm = 1;
constexpr quint16 formatFloat = 3;
constexpr quint16 formatExtensible = 0xFFFE;

} // namespace

std::optional<Clip> read(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    const char* d = bytes.constData();
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return std::nullopt;
    quint16 format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= size) {
        const quint32 chunk = u32(d + pos + 4);
        const qsizetype body = pos + 8;
        // A chunk that claims more than the file holds means a cut or forged file.
        if (static_cast<quint64>(chunk) > static_cast<quint64>(size - body))
            return std::nullopt;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (chunk < 16)
                return std::nullopt;
            format = u16(d + body);
            channels = u16(d + body + 2);
            rate = static_cast<int>(u32(d + body + 4));
            bits = u16(d + body + 14);
            if (format == formatExtensible && chunk >= 26)
                format = u16(d + body + 24);
            haveFormat = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            if (!haveFormat || channels <= 0 || rate <= 0)
                return std::nullopt;
            const bool known = (format == formatFloat && bits == 32) ||
                               (format == formatPcm && (bits == 16 || bits == 24 || bits == 32));
            if (!known)
                return std::nullopt;
            const int frameBytes = bits / 8 * channels;
            const qsizetype frames = static_cast<qsizetype>(chunk) / frameBytes;
            Clip clip;
            clip.sampleRate = rate;
            clip.channels = channels;
            clip.samples.resize(static_cast<size_t>(frames));
            for (qsizetype i = 0; i < frames; ++i) {
                const char* s = d + body + i * frameBytes;
                float v = 0;
                if (format == formatFloat) {
                    const quint32 raw = u32(s);
                    std::memcpy(&v, &raw, sizeof v);
                } else if (bits == 16) {
                    v = static_cast<float>(static_cast<qint16>(u16(s))) / 32768.0f;
                } else if (bits == 24) {
                    const qint32 raw = static_cast<qint32>(
                        (static_cast<quint32>(static_cast<quint8>(s[0])) << 8) |
                        (static_cast<quint32>(static_cast<quint8>(s[1])) << 16) |
                        (static_cast<quint32>(static_cast<quint8>(s[2])) << 24));
                    v = static_cast<float>(raw / 256) / 8388608.0f;
                } else {
                    v = static_cast<float>(static_cast<double>(static_cast<qint32>(u32(s))) /
                                           2147483648.0);
                }
                clip.samples[static_cast<size_t>(i)] = v;
            }
            return clip;
        }
        pos = body + chunk + (chunk & 1);
    }
    return std::nullopt;
}

QByteArray write(const std::vector<float>& samples, int sampleRate)
{
    const auto dataBytes = static_cast<quint32>(samples.size() * 4);
    QByteArray out;
    out.reserve(static_cast<qsizetype>(44 + dataBytes));
    auto put32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto put16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF", 4);
    put32(36 + dataBytes);
    out.append("WAVEfmt ", 8);
    put32(16);
    put16(formatFloat);
    put16(1);
    put32(static_cast<quint32>(sampleRate));
    put32(static_cast<quint32>(sampleRate) * 4);
    put16(4);
    put16(32);
    out.append("data", 4);
    put32(dataBytes);
    for (const float s : samples) {
        quint32 raw = 0;
        std::memcpy(&raw, &s, sizeof raw);
        put32(raw);
    }
    return out;
}

} // namespace WavFile
