#pragma once

// A clip's character as four numbers, for telling sound styles apart by more than pitch: two
// clips differ in character when at least two of the numbers differ by more than a fifth.

#include <array>
#include <vector>

namespace ClipCharacter {

// Length in samples, brightness (sign changes per sample), ring (the last sample above a tenth
// of the peak) and body (the share of energy left under a gentle low-pass).
using Features = std::array<double, 4>;
Features features(const std::vector<float>& samples);
// How many of the four features differ by more than 20 % of the larger magnitude.
int differs(const Features& a, const Features& b);
// The largest magnitude; 0 for an empty clip.
float peak(const std::vector<float>& samples);

} // namespace ClipCharacter
