#pragma once

// A small GIF writer for the self-check fixtures: one solid colour per frame, looping forever.
// Qt reads GIFs but cannot write them, and the fixtures need no more than this.

#include <QByteArray>
#include <QColor>
#include <QList>

namespace CheckGif {

// Frames of `width` × `height` pixels, one per colour in order, each shown `delayHundredths`
// of a second. At most 256 colours.
QByteArray solidFrames(int width, int height, const QList<QColor>& colours, int delayHundredths);

} // namespace CheckGif
