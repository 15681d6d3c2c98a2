#include "Floating/Look/AlphaBlur.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Three passes approximate a Gaussian of the same spread as Qt's drop shadow with radius
// `blur` when `radius` is about blur / 2. Each pass gives a pixel the mean of the 2 radius + 1
// pixels around it along one axis, counting those beyond the edge as clear. A panel's first
// opening blurs a few of these pictures, so the passes run along whole rows (the columns too,
// as one running sum per column) and divide through a table.
void boxBlurAlpha(QImage& image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    if (w <= 0 || h <= 0 || radius <= 0)
        return;
    const int span = 2 * radius + 1;
    std::vector<uchar> mean(size_t(span) * 255 + 1);
    for (size_t sum = 0; sum < mean.size(); ++sum)
        mean[sum] = uchar(sum / size_t(span));
    // A row with `radius` clear pixels before it and `radius` + 1 after it.
    std::vector<int> padded(size_t(w + span), 0);
    // The picture before a vertical pass, and one running sum per column.
    std::vector<uchar> before(size_t(w) * size_t(h));
    std::vector<int> sums(static_cast<size_t>(w));
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < h; ++y) {
            uchar* line = image.scanLine(y);
            std::copy(line, line + w, padded.begin() + radius);
            int sum = 0;
            for (int i = 0; i < span - 1; ++i)
                sum += padded[size_t(i)];
            for (int x = 0; x < w; ++x) {
                sum += padded[size_t(x + span - 1)];
                line[x] = mean[size_t(sum)];
                sum -= padded[size_t(x)];
            }
        }
        for (int y = 0; y < h; ++y)
            std::memcpy(before.data() + size_t(y) * size_t(w), image.constScanLine(y), size_t(w));
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = 0; y < std::min(radius, h); ++y) {
            const uchar* row = before.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x)
                sums[size_t(x)] += row[x];
        }
        for (int y = 0; y < h; ++y) {
            if (y + radius < h) {
                const uchar* entering = before.data() + size_t(y + radius) * size_t(w);
                for (int x = 0; x < w; ++x)
                    sums[size_t(x)] += entering[x];
            }
            uchar* line = image.scanLine(y);
            for (int x = 0; x < w; ++x)
                line[x] = mean[size_t(sums[size_t(x)])];
            if (y - radius >= 0) {
                const uchar* leaving = before.data() + size_t(y - radius) * size_t(w);
                for (int x = 0; x < w; ++x)
                    sums[size_t(x)] -= leaving[x];
            }
        }
    }
}
