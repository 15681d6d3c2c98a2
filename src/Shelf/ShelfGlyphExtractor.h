#pragma once

#include <QImage>

#include <optional>
#include <utility>

// Cuts an item's glyph out of a capture of it on the bar: the background colour is the median
// of the border, every pixel becomes as opaque as it differs from it, and the result is
// trimmed to the glyph plus one pixel. A nearly colourless glyph is a template (drawn later in
// the text colour). Pure; any thread.
namespace ShelfGlyphExtractor {
// The glyph and whether it is a template; none for a capture under 3 × 3, a flat one, or one
// whose glyph adds up to an opacity of 4 or less.
std::optional<std::pair<QImage, bool>> extract(const QImage& capture);
} // namespace ShelfGlyphExtractor
