#pragma once

#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoShareRecord.h"
#include "KavoDockKit/KavoShareStore.h"
#include "Platform/FilePromises.h"

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class KavoShareModel;

// The file of one shared item dragged out of the share column, copied out of the sync folder
// only when a receiver asks for it. A receiver that speaks X11's direct save names the place
// and the content is copied there (`saveTo`); any other asks for the drag's file list, and the
// content is copied into the user's private copy-out folder while its request waits (the event
// loop keeps running). The first request answered tells the model whether the file was
// delivered, which the model needs before a take removes the item. Main thread only; the
// copies themselves run on the model's download pool.
class KavoSharePromise final : public QObject {
    Q_OBJECT
public:
    // The copy for a file list goes into a fresh folder under `outFolder`, named as the record
    // names it; it also tidies `outFolder` first.
    KavoSharePromise(KavoShareRecord record, KavoShareModel* model, KavoShareStore store,
                     QThreadPool* pool, const QString& outFolder);
    ~KavoSharePromise() override;

    const KavoShareRecord& record() const { return record_; }
    // The copied file's URL once the copy is done, waiting at most `timeoutMilliseconds`;
    // none when it failed or took too long. Reports to the model once.
    std::optional<QUrl> fileForReceiver(int timeoutMilliseconds);
    // Copies the content to `path`, where a receiver asked for it, and calls `done` on the main
    // thread with whether it is there; reports to the model once.
    void saveTo(const QString& path, std::function<void(bool)> done);
    bool isCopied() const { return copied_; }
    const QString& destination() const { return destination_; }

    // Removes copy-out folders older than a day; any thread.
    static void tidy(const QString& outFolder, const QDateTime& now);

signals:
    void copied();

private:
    void startCopy();
    void report(std::optional<KavoShareError> error);

    KavoShareRecord record_;
    QPointer<KavoShareModel> model_;
    KavoShareStore store_;
    QThreadPool* pool_;
    QString outFolder_;
    bool copying_ = false;
    QString destination_;
    bool copied_ = false;
    bool reported_ = false;
    bool abandoned_ = false;
    std::optional<KavoShareError> error_;
};

// What a drag out of the dock offers when some of its items are promised files: the URLs ask
// their promises only when the receiver wants "text/uri-list", and a drag of one such file
// also promises it to receivers that speak X11's direct save, for as long as the data lives
// (the drag's).
class KavoShareDragData final : public QMimeData {
    Q_OBJECT
public:
    explicit KavoShareDragData(QList<DockPasteboardWriter> writers);
    ~KavoShareDragData() override;

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QList<DockPasteboardWriter> writers_;
    std::unique_ptr<Platform::FilePromises::Offer> offer_;
};
