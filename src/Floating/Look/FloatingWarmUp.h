#pragma once

// What the first opening of any tool would otherwise load while the user waits for it, loaded
// once in a quiet moment after start-up instead: the font faces the panels' texts are set in
// (each size and weight is a face of its own, matched and opened on first use) with the
// figures and letters they show, and the icon theme's index that every symbol is looked up
// in. It holds nothing the first openings would not hold anyway, so memory after the tools
// were opened stays where it was. The app delegate runs it once; main thread only.

#include <QFont>
#include <QList>

namespace FloatingWarmUp {

struct Face {
    int pixelSize;
    QFont::Weight weight;
    // A face asked for with a style hint is another face to the font cache.
    QFont::StyleHint hint = QFont::AnyStyle;
};

// The faces warmed: the sizes and weights the tools' panels use most and first.
QList<Face> faces();
// Loads the icon theme at once and the faces one by one from the event loop; cheap to call
// again (everything is then found cached).
void run();

} // namespace FloatingWarmUp
