// The "pdf" module: a PDF's first page drawn through poppler. It is a module of its own so the
// app loads poppler and the dozen libraries under it only when it first draws a PDF, not at
// every launch (see OwnModules).
#include "FileKit/RegularFile.h"
#include "Platform/Thumbnails.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <poppler-qt6.h>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// A file swapped for a pipe after the caller looked would block the open for ever, and one
// over the bound would hold this thread for minutes: FileKit opens only a regular file, and the
// bound is checked on the opened one.
extern "C" Q_DECL_EXPORT void tolvaneFirstPdfPage(const QString& path, int pixels, QImage& out)
{
    out = QImage();
    struct stat status {};
    const int fd = FileKit::openRegular(path, FileKit::Links::follow, nullptr, nullptr, &status);
    if (fd < 0)
        return;
    if (status.st_size <= 0 || status.st_size > Platform::maxPdfBytes) {
        ::close(fd);
        return;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return;
    }
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    if (!document || document->isLocked() || document->numPages() < 1)
        return;
    std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return;
    const QSizeF points = page->pageSizeF();
    const double longest = std::max(points.width(), points.height());
    if (longest <= 0)
        return;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const double dpi = 72.0 * pixels / longest;
    out = page->renderToImage(dpi, dpi);
}
