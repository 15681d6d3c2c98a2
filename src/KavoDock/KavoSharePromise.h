#pragma once

#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoShareRecord.h"
#include "KavoDockKit/KavoShareStore.h"

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <optional>

class KavoShareModel;

// The file of one shared item dragged out of the share column. X11 drags carry no promise of a
// file to come, so the copy out of the sync folder starts when the drag starts, into the
// user's private copy-out folder, and the receiver's request for the dropped data waits for it
// (the event loop keeps running). The first request answered tells the model whether the file
// was delivered, which the model needs before a take removes the item. Main thread only; the
// copy itself runs on the model's download pool.
class KavoSharePromise final : public QObject {
    Q_OBJECT
public:
    // Starts copying the record's content into a fresh folder under `outFolder`, named as the
    // record names it; the copy also tidies `outFolder` first.
    KavoSharePromise(KavoShareRecord record, KavoShareModel* model, KavoShareStore store,
                     QThreadPool* pool, const QString& outFolder);
    ~KavoSharePromise() override;

    const KavoShareRecord& record() const { return record_; }
    // The copied file's URL once the copy is done, waiting at most `timeoutMilliseconds`;
    // none when it failed or took too long. Reports to the model once.
    std::optional<QUrl> fileForReceiver(int timeoutMilliseconds);
    bool isCopied() const { return copied_; }
    const QString& destination() const { return destination_; }

    // Removes copy-out folders older than a day; any thread.
    static void tidy(const QString& outFolder, const QDateTime& now);

signals:
    void copied();

private:
    void report(std::optional<KavoShareError> error);

    KavoShareRecord record_;
    QPointer<KavoShareModel> model_;
    QString destination_;
    bool copied_ = false;
    bool reported_ = false;
    bool abandoned_ = false;
    std::optional<KavoShareError> error_;
};

// What a drag out of the dock offers when some of its items are promised files: the URLs ask
// their promises only when the receiver wants "text/uri-list".
class KavoShareDragData final : public QMimeData {
    Q_OBJECT
public:
    explicit KavoShareDragData(QList<DockPasteboardWriter> writers);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QList<DockPasteboardWriter> writers_;
};
