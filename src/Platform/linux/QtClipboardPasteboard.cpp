#include "Platform/linux/QtClipboardPasteboard.h"

#include "Platform/linux/X11Connection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdlib>

namespace Platform::linux_backend {

namespace {

QClipboard* toolkitClipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

// Formats a selection owner offers that are X11 machinery or the toolkit's own conversions,
// not content.
bool isContentFormat(const QString& format)
{
    if (format.startsWith(QLatin1String("application/x-qt-")))
        return false;
    if (format.contains(u'/'))
        return true;
    // The secrecy marks are the only content formats without a slash.
    return format == PasteboardTypes::passwordManagerHint ||
           PasteboardTypes::concealedMarkers.contains(format);
}

} // namespace

QtClipboardBoard::QtClipboardBoard() = default;

bool QtClipboardBoard::attach() const
{
    if (attached_)
        return true;
    auto* clipboard = toolkitClipboard();
    if (!clipboard)
        return false;
    attached_ = true;
    auto* self = const_cast<QtClipboardBoard*>(this);
    QObject::connect(clipboard, &QClipboard::changed, self, [self](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            self->noticeChange();
    });
    return true;
}

void QtClipboardBoard::noticeChange()
{
    // Our own write announces itself synchronously (while writing) and again when the server
    // confirms our ownership; the write itself has already moved the counter.
    if (writing_)
        return;
    auto* clipboard = toolkitClipboard();
    if (clipboard && clipboard->ownsClipboard())
        return;
    ++changeCount_;
    announceChange();
}

bool QtClipboardBoard::announcesChanges() const
{
    // The toolkit hears of other clients' copies through the XFIXES selection notices; an X
    // server without them only tells us when we lose the selection, so a timer must watch.
    if (!attach())
        return false;
    if (!hasSelectionNotices_) {
        bool present = false;
        if (auto* c = x11::connection()) {
            static constexpr char name[] = "XFIXES";
            auto* reply = xcb_query_extension_reply(
                c, xcb_query_extension(c, sizeof(name) - 1, name), nullptr);
            present = reply && reply->present;
            std::free(reply);
        }
        hasSelectionNotices_ = present;
    }
    return *hasSelectionNotices_;
}

qint64 QtClipboardBoard::changeCount() const
{
    attach();
    return changeCount_;
}

const QMimeData* QtClipboardBoard::mimeData() const
{
    if (!attach())
        return nullptr;
    return toolkitClipboard()->mimeData(QClipboard::Clipboard);
}

QStringList QtClipboardBoard::types() const
{
    QStringList result;
    const QMimeData* mime = mimeData();
    if (!mime)
        return result;
    if (mime->hasText())
        result << PasteboardTypes::plainText;
    for (const QString& format : mime->formats()) {
        if (!isContentFormat(format))
            continue;
        const QString type = PasteboardTypes::typeIdentifier(format);
        if (!result.contains(type))
            result << type;
    }
    return result;
}

std::optional<QByteArray> QtClipboardBoard::data(const QString& type) const
{
    const QMimeData* mime = mimeData();
    if (!mime)
        return std::nullopt;
    if (type == PasteboardTypes::plainText) {
        if (!mime->hasText())
            return std::nullopt;
        return mime->text().toUtf8();
    }
    const QString wanted = PasteboardTypes::mimeType(type);
    for (const QString& format : mime->formats()) {
        if (format == wanted || PasteboardTypes::typeIdentifier(format) == type)
            return mime->data(format);
    }
    return std::nullopt;
}

QList<PasteboardItem> QtClipboardBoard::items() const
{
    // The X11 clipboard holds one item.
    PasteboardItem item;
    for (const QString& type : types()) {
        if (auto bytes = data(type))
            item.setData(*bytes, type);
    }
    if (item.isEmpty())
        return {};
    return {item};
}

qint64 QtClipboardBoard::clearContents()
{
    offered_ = PasteboardItem{};
    ++changeCount_;
    publish();
    announceChange();
    return changeCount_;
}

bool QtClipboardBoard::setData(const QByteArray& data, const QString& type)
{
    offered_.setData(data, type);
    publish();
    return attached_;
}

bool QtClipboardBoard::writeItems(const QList<PasteboardItem>& items)
{
    // One item is all the selection carries: the first item's data wins for each type.
    for (const auto& item : items) {
        for (const QString& type : item.types()) {
            if (!offered_.data(type))
                offered_.setData(*item.data(type), type);
        }
    }
    publish();
    return attached_;
}

void QtClipboardBoard::publish()
{
    if (!attach())
        return;
    auto mime = std::make_unique<QMimeData>();
    for (const QString& type : offered_.types()) {
        const QByteArray bytes = *offered_.data(type);
        if (type == PasteboardTypes::plainText)
            mime->setText(QString::fromUtf8(bytes)); // also offers the X11 text targets
        else
            mime->setData(PasteboardTypes::mimeType(type), bytes);
    }
    writing_ = true;
    // An empty offer still takes the selection, so the previous owner's content is gone.
    toolkitClipboard()->setMimeData(mime.release(), QClipboard::Clipboard);
    writing_ = false;
}

PasteboardBoard& QtClipboardPasteboard::named(const QString& name)
{
    if (name == Pasteboard::generalName)
        return general_;
    auto& board = named_[name];
    if (!board)
        board = std::make_unique<InProcessPasteboardBoard>(name);
    return *board;
}

} // namespace Platform::linux_backend
