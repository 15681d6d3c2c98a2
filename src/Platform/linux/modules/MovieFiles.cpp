// The "movies" module: sample movies through libavcodec's H.264 encoder (LibavMovieWriter). A
// module of its own, so the codec libraries load only in a run that writes a sample movie (a
// self-check's fixtures), never at an ordinary launch (see OwnModules).
#include "Platform/linux/modules/LibavMovieWriter.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>

extern "C" Q_DECL_EXPORT bool tolvaneWriteMovie(const QString& path, QSize size, int frameCount,
                                                int framesPerSecond,
                                                const std::function<QImage(int)>& frame)
{
    return Platform::linux_backend::LibavMovieWriter().write(path, size, frameCount,
                                                             framesPerSecond, frame);
}
