#include "Clipboard/ClipboardMonitor.h"

#include "ClipboardHistoryKit/ClipboardAsset.h"
#include "FileKit/RegularFile.h"
#include "Platform/InProcessPasteboard.h"
#include "Platform/RichText.h"
#include "Platform/WorkerPool.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace Types = Platform::PasteboardTypes;

namespace {

// The plain text of read rich text, without the final paragraph end the reader adds.
QString plainOf(const std::optional<Platform::AttributedText>& text)
{
    if (!text)
        return {};
    QString plain = text->text();
    if (plain.endsWith(u'\n'))
        plain.chop(1);
    return plain;
}

std::optional<ClipPayload> remoteImageFile(const Platform::PasteboardBoard& pasteboard,
                                           qint64 maximumBytes)
{
    if (!pasteboard.hasType(Types::remoteClipboard))
        return std::nullopt;
    const auto urls = pasteboard.fileUrls();
    if (urls.size() != 1)
        return std::nullopt;
    const QString path = urls.first().toLocalFile();
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    if (!type.isValid() || !type.name().startsWith(QLatin1String("image/")))
        return std::nullopt;
    // A file above the capture limit would not be recorded anyway; it is not read at all.
    if (info.size() > maximumBytes)
        return std::nullopt;
    // A copied file is anyone's: only a regular one is read, never a FIFO put in its place.
    const FileKit::ReadResult read =
        FileKit::read(path, {std::min(maximumBytes, FileKit::defaultMaximumSize * 16),
                             FileKit::Links::follow, false});
    if (!read.isLoaded())
        return std::nullopt;
    const QByteArray& bytes = read.bytes;
    if (ClipboardAsset::isGIF(bytes) || type.inherits(QStringLiteral("image/gif")))
        return ClipPayload::gif(bytes);
    return ClipPayload::image(bytes);
}

std::optional<QByteArray> pngFromTiff(const Platform::PasteboardBoard& pasteboard)
{
    const auto tiff = pasteboard.data(Types::tiff);
    if (!tiff)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(*tiff);
    QImageReader reader(&buffer, "tiff");
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG"))
        return std::nullopt;
    return png;
}

std::optional<ClipPayload> richTextFromRtfdOrHtml(const Platform::PasteboardBoard& pasteboard,
                                                  bool derivePlain)
{
    const bool isRtfd = pasteboard.hasType(Types::flatRtfd);
    const auto data = pasteboard.data(isRtfd ? Types::flatRtfd : Types::html);
    if (!data)
        return std::nullopt;
    QString plain;
    if (auto string = pasteboard.string())
        plain = *string;
    else if (!derivePlain)
        return ClipPayload::richText(*data, plain);
    else
        plain = plainOf(isRtfd ? Platform::RichText::readRtfd(*data)
                               : Platform::RichText::readHtml(*data));
    if (plain.isEmpty())
        return std::nullopt;
    return ClipPayload::richText(*data, plain);
}

// True when turning the pasteboard's content into a payload means parsing a long document or
// converting a picture, which is done off the main thread.
// Large copies are decoded on threads of their own: on Qt's global pool a paint of any window
// would wait behind the decode.
Platform::WorkerPool& capturePool()
{
    static auto* pool = new Platform::WorkerPool({1, 2, std::chrono::milliseconds(3000)});
    return *pool;
}

bool takesLongToRead(const Platform::PasteboardBoard& pasteboard)
{
    const QStringList types = pasteboard.types();
    for (const QString& image : {Types::gif, Types::png, Types::jpeg, Types::heic}) {
        if (types.contains(image))
            return false;
    }
    if (types.contains(Types::tiff))
        return true;
    for (const QString& rich : {Types::rtf, Types::flatRtfd, Types::html}) {
        if (!types.contains(rich))
            continue;
        const auto bytes = pasteboard.data(rich);
        return bytes && bytes->size() > ClipboardMonitor::readAtOnceBytes;
    }
    return false;
}

bool isWorthRestoring(const QString& type)
{
    return type == Types::plainText || type == Types::html || type == Types::rtf ||
           type == Types::flatRtfd || type == Types::fileUrl || type == Types::remoteClipboard ||
           type == Types::passwordManagerHint || Types::concealedMarkers.contains(type);
}

} // namespace

ClipboardMonitor::ClipboardMonitor(Platform::PasteboardBoard& pasteboard, QObject* parent)
    : QObject(parent), lastChangeCount(pasteboard.changeCount()), pasteboard_(pasteboard)
{
    timer_.setInterval(pollIntervalMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &ClipboardMonitor::poll);
    pendingRemote_.setSingleShot(true);
    pendingRemote_.setInterval(remoteDelayMilliseconds);
    connect(&pendingRemote_, &QTimer::timeout, this,
            [this] { captureRemote(pendingRemoteCount_); });
}

ClipboardMonitor::~ClipboardMonitor()
{
    stop();
}

void ClipboardMonitor::start(CopyHandler onCopy)
{
    onCopy_ = std::move(onCopy);
    if (!pasteboard_.announcesChanges()) {
        timer_.start();
        return;
    }
    listening_ = true;
    QPointer<ClipboardMonitor> self(this);
    // The handler never reaches the board again once set: the board may be gone before us.
    pasteboard_.setChangeHandler([self] {
        if (self && self->listening_)
            self->pollSoon();
    });
    // A copy made while nobody listened is caught up at once.
    pollSoon();
}

void ClipboardMonitor::stop()
{
    timer_.stop();
    listening_ = false;
}

void ClipboardMonitor::pollSoon()
{
    if (pollScheduled_)
        return;
    pollScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        pollScheduled_ = false;
        if (isPolling())
            poll();
    });
}

void ClipboardMonitor::poll()
{
    // Told even in the middle of our own write: that write may be what could not be made.
    if (const auto problem = pasteboard_.takeProblem(); problem && onProblem)
        onProblem(*problem);
    if (isWritingSelf)
        return;
    const qint64 count = pasteboard_.changeCount();
    if (count == lastChangeCount)
        return;
    lastChangeCount = count;
    if (onChange)
        onChange();
    pendingRemote_.stop();
    if (const auto refused = pasteboard_.refusedBytes()) {
        if (onTooLarge)
            onTooLarge(*refused);
        return;
    }
    if (pasteboard_.hasType(remoteClipboardType)) {
        pendingRemoteCount_ = count;
        pendingRemote_.start();
        return;
    }
    captureChange(count, false);
}

void ClipboardMonitor::captureChange(qint64 count, bool remote)
{
    const qint64 maximum =
        maximumFileBytes ? maximumFileBytes() : std::numeric_limits<qint64>::max();
    if (!takesLongToRead(pasteboard_)) {
        const auto payload = capture(pasteboard_, maximum);
        if (payload && onCopy_)
            onCopy_(*payload, remote);
        return;
    }
    // The worker reads a copy of the content (the bytes are shared, not copied), so the
    // pasteboard may change meanwhile; a payload of content that is gone by then is dropped.
    auto copy = std::make_shared<Platform::InProcessPasteboardBoard>(pasteboard_.name());
    copy->writeItems(pasteboard_.items());
    ++capturing_;
    QPointer<ClipboardMonitor> self(this);
    capturePool().start([self, copy, maximum, count, remote] {
        auto payload = capture(*copy, maximum);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, payload = std::move(payload), count, remote] {
                if (!self)
                    return;
                --self->capturing_;
                if (payload && self->onCopy_ && self->lastChangeCount == count &&
                    self->pasteboard_.changeCount() == count)
                    self->onCopy_(*payload, remote);
            },
            Qt::QueuedConnection);
    });
}

void ClipboardMonitor::firePendingRemoteCapture()
{
    if (!pendingRemote_.isActive())
        return;
    pendingRemote_.stop();
    captureRemote(pendingRemoteCount_);
}

void ClipboardMonitor::captureRemote(qint64 changeCount)
{
    if (pasteboard_.changeCount() != changeCount || isWritingSelf)
        return;
    captureChange(changeCount, true);
}

void ClipboardMonitor::writeAsSelf(const std::function<void(Platform::PasteboardBoard&)>& write)
{
    isWritingSelf = true;
    pasteboard_.clearContents();
    write(pasteboard_);
    lastChangeCount = pasteboard_.changeCount();
    isWritingSelf = false;
    if (onChange)
        onChange();
}

void ClipboardMonitor::copyText(const QString& text)
{
    writeAsSelf([&](Platform::PasteboardBoard& board) { board.setString(text); });
}

void ClipboardMonitor::copyImage(const QByteArray& bytes)
{
    writeAsSelf([&](Platform::PasteboardBoard& board) { board.setData(bytes, imageType(bytes)); });
}

void ClipboardMonitor::copyGif(const QByteArray& bytes)
{
    writeAsSelf([&](Platform::PasteboardBoard& board) { board.setData(bytes, gifType); });
}

bool ClipboardMonitor::isConcealed(const Platform::PasteboardBoard& pasteboard)
{
    const QStringList types = pasteboard.types();
    for (const QString& marker : Types::concealedMarkers) {
        if (types.contains(marker))
            return true;
    }
    if (types.contains(Types::passwordManagerHint)) {
        const auto hint = pasteboard.data(Types::passwordManagerHint);
        if (hint && hint->trimmed() == "secret")
            return true;
    }
    return false;
}

namespace {

std::optional<ClipPayload> payloadOf(const Platform::PasteboardBoard& pasteboard,
                                     qint64 maximumFileBytes, bool derivePlain)
{
    if (ClipboardMonitor::isConcealed(pasteboard))
        return std::nullopt;
    if (auto gif = pasteboard.data(Types::gif))
        return ClipPayload::gif(*gif);
    if (auto remote = remoteImageFile(pasteboard, maximumFileBytes))
        return remote;
    for (const QString& type : {Types::png, Types::jpeg, Types::heic}) {
        if (auto image = pasteboard.data(type))
            return ClipPayload::image(*image);
    }
    if (auto png = pngFromTiff(pasteboard))
        return ClipPayload::image(*png);
    if (auto rtf = pasteboard.data(Types::rtf)) {
        // RTF that does not read (or is beyond what the reader takes) keeps the plain text the
        // copying app offered beside it, so the record still pastes and is found by search.
        QString plain = derivePlain ? plainOf(Platform::RichText::readRtf(*rtf)) : QString();
        if (plain.isEmpty())
            plain = pasteboard.string().value_or(QString());
        return ClipPayload::richText(*rtf, plain);
    }
    if (auto rich = richTextFromRtfdOrHtml(pasteboard, derivePlain))
        return rich;
    if (auto text = pasteboard.string(); text && !text->isEmpty())
        return ClipPayload::text(*text);
    return std::nullopt;
}

} // namespace

std::optional<ClipPayload> ClipboardMonitor::capture(const Platform::PasteboardBoard& pasteboard,
                                                     qint64 maximumFileBytes)
{
    return payloadOf(pasteboard, maximumFileBytes, true);
}

std::optional<ClipPayload>
ClipboardMonitor::captureToCompare(const Platform::PasteboardBoard& pasteboard)
{
    return payloadOf(pasteboard, std::numeric_limits<qint64>::max(), false);
}

void ClipboardMonitor::writeRichText(const QByteArray& rich, const QString& plainText,
                                     Platform::PasteboardBoard& pasteboard)
{
    const RichTextFormat format = RichTextFormats::detect(rich);
    pasteboard.setData(rich, RichTextFormats::typeIdentifier(format));
    if (format != RichTextFormat::rtf) {
        const auto text = format == RichTextFormat::rtfd ? Platform::RichText::readRtfd(rich)
                                                         : Platform::RichText::readHtml(rich);
        if (text)
            pasteboard.setData(Platform::RichText::writeRtf(*text), Types::rtf);
    }
    pasteboard.setString(plainText);
}

QString ClipboardMonitor::imageType(const QByteArray& bytes)
{
    const QString extension = ClipboardAsset::imageExtension(bytes);
    if (extension == QLatin1String("jpg"))
        return Types::jpeg;
    if (extension == QLatin1String("heic"))
        return Types::heic;
    if (extension == QLatin1String("tiff"))
        return Types::tiff;
    return Types::png;
}

std::optional<QList<Platform::PasteboardItem>>
ClipboardMonitor::restorableItems(const QList<Platform::PasteboardItem>& items, qint64 maximumBytes)
{
    QList<Platform::PasteboardItem> kept;
    qint64 total = 0;
    for (const auto& item : items) {
        Platform::PasteboardItem worth;
        bool hasPicture = false;
        for (const QString& type : item.types()) {
            const bool isPicture = type == Types::gif || type == Types::png ||
                                   type == Types::jpeg || type == Types::heic ||
                                   type == Types::tiff;
            if (isPicture ? hasPicture : !isWorthRestoring(type))
                continue;
            hasPicture = hasPicture || isPicture;
            const QByteArray bytes = *item.data(type);
            total += bytes.size();
            if (total > maximumBytes)
                return std::nullopt;
            worth.setData(bytes, type);
        }
        // A concealed copy is known by its marks alone, its content never read: marks
        // without content are nothing to put back.
        const QStringList types = worth.types();
        const bool onlyMarks = std::all_of(types.begin(), types.end(), [](const QString& type) {
            return type == Types::passwordManagerHint || Types::concealedMarkers.contains(type);
        });
        if (!onlyMarks)
            kept << worth;
    }
    return kept;
}
