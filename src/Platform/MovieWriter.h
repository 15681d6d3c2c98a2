#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace Platform {

// Writes short H.264 movies from frames the caller draws: MPEG-4 for a path ending in ".mp4",
// a QuickTime movie for any other. Used by the sample files of the Desktop tool's checks. The
// file appears only when it is complete (written beside the destination, then renamed over
// it); without an H.264 encoder no file is written. Any thread, one call at a time per object.
class MovieWriter {
public:
    virtual ~MovieWriter() = default;

    // `frame(i)` draws frame i of `frameCount`; each frame lasts 1/`framesPerSecond` s. True
    // when the whole file was written.
    virtual bool write(const QString& path, QSize size, int frameCount, int framesPerSecond,
                       const std::function<QImage(int)>& frame) = 0;
};

} // namespace Platform
