#include "KavoDock/KavoSharePromise.h"

#include "KavoDock/KavoShareModel.h"
#include "Platform/Clock.h"
#include "Platform/NestedWait.h"
#include "Platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

#include <utility>

namespace {

const QString uriListType = QStringLiteral("text/uri-list");

bool makePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    // The copies are the user's shared content: nobody else reads them.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

} // namespace

KavoSharePromise::KavoSharePromise(KavoShareRecord record, KavoShareModel* model,
                                   KavoShareStore store, QThreadPool* pool,
                                   const QString& outFolder)
    : record_(std::move(record)), model_(model), store_(std::move(store)), pool_(pool),
      outFolder_(outFolder)
{
    // A folder of its own per drag keeps the receiver's file under the record's name even when
    // two items share one.
    const QString folder = outFolder + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    destination_ = folder + u'/' + record_.name;
}

void KavoSharePromise::startCopy()
{
    if (std::exchange(copying_, true))
        return;
    QPointer<KavoSharePromise> self(this);
    const QString folder = QFileInfo(destination_).path();
    pool_->start([self, store = store_, record = record_, destination = destination_,
                  outFolder = outFolder_, folder, now = Platform::clock().now()] {
        tidy(outFolder, now);
        const std::optional<KavoShareError> error =
            makePrivateFolder(outFolder) && makePrivateFolder(folder)
                ? store.copyContent(record, destination)
                : std::optional(KavoShareError::copyFailed);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, error, destination] {
                if (!self) {
                    // Nobody waits any more: the copy is not left lying around.
                    QFile::remove(destination);
                    QDir().rmdir(QFileInfo(destination).path());
                    return;
                }
                self->copied_ = true;
                self->error_ = error;
                if (error) {
                    // The store left no file; its folder goes too.
                    QDir().rmdir(QFileInfo(destination).path());
                } else if (self->abandoned_) {
                    QFile::remove(destination);
                    QDir().rmdir(QFileInfo(destination).path());
                }
                emit self->copied();
            },
            Qt::QueuedConnection);
    });
}

void KavoSharePromise::saveTo(const QString& path, std::function<void(bool)> done)
{
    // The receiver named the place: the content goes there, checked by the store as every copy
    // out of the share is. A file of the user's already standing at that name is never taken
    // for the copy: the copy goes beside it under a numbered name, and a failed copy leaves it
    // as it was.
    QPointer<KavoSharePromise> self(this);
    pool_->start([self, store = store_, record = record_, path, done = std::move(done)] {
        const std::optional<KavoShareError> error = store.copyContent(record, path, true);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, error, done] {
                if (self)
                    self->report(error);
                done(!error);
            },
            Qt::QueuedConnection);
    });
}

KavoSharePromise::~KavoSharePromise() = default;

std::optional<QUrl> KavoSharePromise::fileForReceiver(int timeoutMilliseconds)
{
    // The copy out of the share starts only when a receiver asks for the file.
    startCopy();
    if (!copied_ && !abandoned_) {
        Platform::NestedWait wait;
        connect(this, &KavoSharePromise::copied, &wait, &Platform::NestedWait::finish);
        if (wait.run(std::chrono::milliseconds(timeoutMilliseconds)) ==
            Platform::NestedWait::Outcome::quitting) {
            // The app is quitting: the receiver gets nothing, said to nobody, and the copy is
            // dropped when it ends.
            abandoned_ = true;
            return std::nullopt;
        }
    }
    if (!copied_) {
        // Too slow for this receiver: it gets nothing, and the copy is dropped when it ends.
        abandoned_ = true;
        report(KavoShareError::copyFailed);
        return std::nullopt;
    }
    if (abandoned_ && !error_)
        return std::nullopt; // the file was removed when it came too late
    report(error_);
    if (error_)
        return std::nullopt;
    return QUrl::fromLocalFile(destination_);
}

void KavoSharePromise::report(std::optional<KavoShareError> error)
{
    if (std::exchange(reported_, true) || !model_)
        return;
    // Told on the next turn: the receiver's request is answered inside the drag's machinery,
    // and a take that completes now changes the share column.
    QPointer<KavoShareModel> model = model_;
    QMetaObject::invokeMethod(
        model,
        [model, record = record_, error] {
            if (model)
                model->delivered(record, error);
        },
        Qt::QueuedConnection);
}

void KavoSharePromise::tidy(const QString& outFolder, const QDateTime& now)
{
    QDir dir(outFolder);
    if (!dir.exists())
        return;
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QDateTime modified = entry.lastModified();
        if (modified.isValid() && modified.secsTo(now) <= KavoShareModel::unfinishedShareLifetime)
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

KavoShareDragData::KavoShareDragData(QList<DockPasteboardWriter> writers)
    : writers_(std::move(writers))
{
    QStringList texts;
    for (const DockPasteboardWriter& w : writers_)
        if (w.text)
            texts.append(*w.text);
    if (!texts.isEmpty())
        setText(texts.join(u'\n'));
    // The protocol promises one file a drag: a drag of several offers its list alone.
    const auto promised =
        std::count_if(writers_.begin(), writers_.end(),
                      [](const DockPasteboardWriter& w) { return bool(w.saveTo); });
    if (promised == 1 && writers_.size() == 1 && Platform::installed().filePromises)
        offer_ = Platform::filePromises().offerDrag(writers_.first().promisedName,
                                                    writers_.first().saveTo);
}

KavoShareDragData::~KavoShareDragData() = default;

QStringList KavoShareDragData::formats() const
{
    QStringList types = QMimeData::formats();
    types.removeAll(uriListType);
    types.prepend(uriListType);
    if (offer_)
        types.append(Platform::FilePromises::dragType());
    return types;
}

bool KavoShareDragData::hasFormat(const QString& mimeType) const
{
    return mimeType == uriListType || (offer_ && mimeType == Platform::FilePromises::dragType()) ||
           QMimeData::hasFormat(mimeType);
}

QVariant KavoShareDragData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType != uriListType)
        return QMimeData::retrieveData(mimeType, type);
    QByteArray list;
    for (const DockPasteboardWriter& w : writers_) {
        QList<QUrl> urls = w.urls;
        if (w.promisedFile)
            if (const auto url = w.promisedFile())
                urls.append(*url);
        for (const QUrl& url : urls)
            list += url.toEncoded() + "\r\n";
    }
    return list;
}
