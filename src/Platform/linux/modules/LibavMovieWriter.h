#pragma once

#include "Platform/MovieWriter.h"

namespace Platform::linux_backend {

// Movies through libavformat and libavcodec's H.264 encoder (libx264 in Debian's build), in
// YUV 4:2:0 so that every player reads them.
class LibavMovieWriter final : public MovieWriter {
public:
    bool write(const QString& path, QSize size, int frameCount, int framesPerSecond,
               const std::function<QImage(int)>& frame) override;
};

} // namespace Platform::linux_backend
