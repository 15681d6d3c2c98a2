#include "InputSoundsKit/ClipCharacter.h"

#include <algorithm>
#include <cmath>

namespace ClipCharacter {

Features features(const std::vector<float>& s)
{
    const size_t n = s.size();
    double crossings = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        crossings += (s[i] < 0) != (s[i + 1] < 0);
    const float top = peak(s);
    double ring = 0;
    for (size_t i = n; i-- > 0;) {
        if (std::abs(s[i]) > 0.1f * top) {
            ring = static_cast<double>(i);
            break;
        }
    }
    // Single precision on purpose: the reference numbers were taken this way.
    float y = 0;
    double low = 0;
    double all = 0;
    for (const float v : s) {
        y = y + (v - y) * 0.05f;
        low += double(y) * double(y);
        all += double(v) * double(v);
    }
    return {double(n), n ? crossings / double(n) : 0.0, ring, low / std::max(all, 1e-12)};
}

int differs(const Features& a, const Features& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double larger = std::max({std::abs(a[i]), std::abs(b[i]), 1e-9});
        count += std::abs(a[i] - b[i]) / larger > 0.2;
    }
    return count;
}

float peak(const std::vector<float>& samples)
{
    float top = 0;
    for (const float v : samples)
        top = std::max(top, std::abs(v));
    return top;
}

} // namespace ClipCharacter
