#pragma once

// Reading and writing the WAV clips of the recorded sample sets. Only what the sets use is
// read: PCM 16/24/32-bit integer or 32-bit float, any rate and channel count (the library
// checks those); anything else, or a header that claims more data than the file holds, is
// refused.

#include <QByteArray>

#include <optional>
#include <vector>

namespace WavFile {

struct Clip {
    int sampleRate = 0;
    int channels = 0;
    // The first channel, as 32-bit floats in -1 … 1.
    std::vector<float> samples;
};

std::optional<Clip> read(const QByteArray& bytes);
// A mono 32-bit float WAV file.
QByteArray write(const std::vector<float>& samples, int sampleRate);

} // namespace WavFile
