// Renders the floating clipboard with a few copies offscreen: the picture is written to docs/
// for the README when TOLVANE_RENDER_DOCS is set, otherwise to a scratch folder.

#include "ClipboardFixture.h"

#include "Clipboard/FloatingClipboardState.h"
#include "Clipboard/FloatingClipboardView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>

namespace {

class ClipboardRenderTest : public ClipboardTest {};

} // namespace

TEST_F(ClipboardRenderTest, RendersTheFloatingClipboardWithItemsIntoTheDocs)
{
    auto model = makeModel();
    // A small picture: a sky over a green hill.
    QImage photo(240, 160, QImage::Format_RGB32);
    QPainter(&photo).fillRect(photo.rect(), QColor(0x8e, 0xc5, 0xfc));
    {
        QPainter hill(&photo);
        hill.setRenderHint(QPainter::Antialiasing);
        hill.setBrush(QColor(0x4c, 0x9a, 0x52));
        hill.setPen(Qt::NoPen);
        hill.drawEllipse(QRectF(-40, 90, 320, 160));
        hill.setBrush(QColor(0xff, 0xd1, 0x5c));
        hill.drawEllipse(QPointF(180, 45), 22, 22);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    const QList<ClipItemPtr> items = {
        ClipItem::makeImage(png),
        ClipItem::makeText(QStringLiteral("ssh deploy@build-02.internal")),
        ClipItem::makeText(QStringLiteral("Meet at the north entrance, 10:30.")),
        ClipItem::makeRichText("{\\rtf1\\ansi {\\b Release notes}\\par Faster search, fewer "
                               "wake-ups and a quieter tray.}",
                               QStringLiteral("Release notes\nFaster search, fewer wake-ups and "
                                              "a quieter tray.")),
        ClipItem::makeText(QStringLiteral("https://example.org/tickets/4182")),
    };
    for (const ClipItemPtr& item : items) {
        later(90);
        item->setCreatedAt(sim.clock->nowValue);
        model->container().insert(item);
    }
    later(30);
    FloatingClipboardState state;
    FloatingClipboardView view(*model, state, {});
    view.show();
    QCoreApplication::processEvents();
    view.refreshNow();
    QCoreApplication::processEvents();
    ASSERT_EQ(view.shown().size(), items.size());

    const QString folder = qEnvironmentVariableIsSet("TOLVANE_RENDER_DOCS")
                               ? QStringLiteral(TOLVANE_DOCS_DIR)
                               : scratch.path();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QPixmap content = view.grab();
    ASSERT_FALSE(content.isNull());
    // On a plain desktop-grey backdrop, so the translucent surface reads.
    QPixmap picture(content.size() + QSize(48, 48));
    picture.fill(QColor(0x6b, 0x7a, 0x8f));
    QPainter(&picture).drawPixmap(24, 24, content);
    ASSERT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("floating-clipboard.png"))));
}
