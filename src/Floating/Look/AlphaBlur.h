#pragma once

#include <QImage>

// Softens an 8-bit alpha image in place: three passes of a box blur of `radius` pixels each
// way, close to a Gaussian. The floating surfaces' shadows and the text shadow over the
// weather cards' sky are made with it.
void boxBlurAlpha(QImage& image, int radius);
