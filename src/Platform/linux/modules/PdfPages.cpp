// The "pdf" module: a PDF's first page drawn through poppler. It is a module of its own so the
// app loads poppler and the dozen libraries under it only when it first draws a PDF, not at
// every launch (see OwnModules).
#include "Platform/Thumbnails.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <poppler-qt6.h>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// A file swapped for a pipe after the caller looked would block the open for ever, and one
// over the bound would hold this thread for minutes: both are refused on the opened file.
extern "C" Q_DECL_EXPORT void tolvaneFirstPdfPage(const QString& path, int pixels, QImage& out)
{
    out = QImage();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        status.st_size > Platform::maxPdfBytes) {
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
