// The "pdf" module: a PDF's first page drawn through poppler. It is a module of its own so the
// app loads poppler and the dozen libraries under it only when it first draws a PDF, not at
// every launch (see OwnModules).
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <poppler-qt6.h>

#include <algorithm>
#include <memory>

extern "C" Q_DECL_EXPORT void tolvaneFirstPdfPage(const QString& path, int pixels, QImage& out)
{
    out = QImage();
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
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
