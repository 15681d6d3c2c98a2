/* Listens to a recording as the sound server's monitor delivers it (raw 16-bit mono at 44.1 kHz on
 * stdin, from `parec --raw --format=s16le --channels=1 --rate=44100`) and prints one line per
 * sound heard:
 *   "sound <ms> <peak>"
 * <ms> is the CLOCK_MONOTONIC time (milliseconds) of the sound's first sample above the
 * threshold, told by its place in the recording, not by when it arrived; <peak> its largest
 * sample. A sound ends after 40 ms at or below the threshold. "recording" is printed once the
 * first samples came.
 *
 * The recording's samples are placed in time by the data's arrival: every block arrives after
 * its last sample was played, so the earliest arrival minus its length bounds the start of the
 * recording from above. Sound times are thus never early, only (by the delivery's few
 * milliseconds) late.
 *
 * Usage: AudioMeter [threshold]   (default 1000) */
#include "MonotonicMs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr double rate = 44100.0;
constexpr int64_t quietSamples = static_cast<int64_t>(rate * 0.040);

} // namespace

int main(int argc, char** argv)
{
    const int threshold = argc > 1 ? std::atoi(argv[1]) : 1000;
    int16_t block[512];
    int64_t total = 0;
    double start = 0;
    bool anchored = false;
    bool inSound = false;
    int64_t soundStart = 0;
    int64_t lastLoud = 0;
    int peak = 0;
    unsigned char carry[sizeof(int16_t)];
    size_t carried = 0;
    for (;;) {
        unsigned char bytes[sizeof block];
        size_t have = carried;
        for (size_t i = 0; i < carried; ++i)
            bytes[i] = carry[i];
        const ssize_t got = read(STDIN_FILENO, bytes + have, sizeof bytes - have);
        if (got <= 0)
            break;
        have += static_cast<size_t>(got);
        const size_t count = have / sizeof(int16_t);
        carried = have % sizeof(int16_t);
        for (size_t i = 0; i < carried; ++i)
            carry[i] = bytes[count * sizeof(int16_t) + i];
        for (size_t i = 0; i < count; ++i)
            block[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));

        const double arrived = monotonicMs();
        const double candidate =
            arrived - static_cast<double>(total + static_cast<int64_t>(count)) * 1e3 / rate;
        if (!anchored || candidate < start) {
            start = candidate;
            if (!anchored) {
                anchored = true;
                std::printf("recording\n");
                std::fflush(stdout);
            }
        }
        for (size_t i = 0; i < count; ++i) {
            const int64_t at = total + static_cast<int64_t>(i);
            const int level = block[i] < 0 ? -block[i] : block[i];
            if (level > threshold) {
                if (!inSound) {
                    inSound = true;
                    soundStart = at;
                    peak = 0;
                }
                lastLoud = at;
            }
            if (inSound && level > peak)
                peak = level;
            if (inSound && at - lastLoud > quietSamples) {
                inSound = false;
                std::printf("sound %.1f %d\n", start + static_cast<double>(soundStart) * 1e3 / rate,
                            peak);
                std::fflush(stdout);
            }
        }
        total += static_cast<int64_t>(count);
    }
    return 0;
}
