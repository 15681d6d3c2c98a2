#pragma once

// The folders of KavoShare in the sync folder, and the only code that touches them:
//
//   <root>/Items/<id>/<name>      the content of a file or image item
//   <root>/Items/<id>/item.json   the record (`KavoShareRecord`), always written last
//
// Every computer writes folders for what it shares under fresh random ids, lists the folders
// of all computers, marks its own records uploaded, copies content out and deletes folders.
// Nothing is kept in memory but the root provider, so any thread may use one store at once;
// every operation blocks on the file system and belongs off the main thread. The store logs
// nothing: messages belong to its caller.
//
// What a peer wrote is untrusted: a record above `maximumRecordSize` is not read, a name that
// is not one plain path component, a record whose id is not its folder's name, anything
// linked (item folder, record or content file) and a record that is no regular file (a FIFO,
// a device) are skipped, never followed and never waited on.

#include "KavoDockKit/KavoShareRecord.h"
#include "SyncFolderKit/SyncContainer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

enum class KavoShareError {
    // No root folder, or an item folder could not be made.
    unavailable,
    // The item's folder or content is no longer there, normally because another computer
    // took it.
    gone,
    // Content could not be copied in or out, the record could not be written, or a copied-out
    // file has the wrong size.
    copyFailed,
};

class KavoShareStore final {
public:
    using RootProvider = std::function<std::optional<QString>()>;
    using Clock = std::function<QDateTime()>;
    // A new record, or why none was made.
    using Added = std::variant<KavoShareRecord, KavoShareError>;
    // One of this computer's records still uploading, with the error that holds it up, if any.
    using Upload = std::pair<KavoShareRecord, std::optional<SyncError>>;

    static constexpr qint64 maximumRecordSize = 1024 * 1024;
    // The most numbered names a copy out tries beside existing files before it gives up.
    static constexpr int maximumNumberedNames = 999;
    static inline const QString itemsFolderName = QStringLiteral("Items");
    static inline const QString recordFileName = QStringLiteral("item.json");
    // What a shared file named like the record file is stored as.
    static inline const QString sharedRecordFileName = QStringLiteral("item (shared).json");
    // In an item folder while this computer writes it; holds the writer's device name, so the
    // clean-up of unfinished folders leaves the other computers' shares in transit alone.
    static inline const QString writerMarkerName = QStringLiteral(".tolvane-share-writer");
    static inline const QString plainTextType = QStringLiteral("public.utf8-plain-text");

    // `root` is asked afresh at the start of every operation; `now` gives the time of new items.
    explicit KavoShareStore(RootProvider root, Clock now = defaultClock());

    // Shares a copy of the file at `path`. A folder is never shared (`copyFailed`).
    Added addFile(const QString& path, const QString& origin) const;
    // Shares image bytes, typed by what the bytes are (PNG, JPEG, GIF or TIFF; PNG for anything
    // else) and named "Image.<ext>" by that type, or `name` when the source gave the picture a
    // name that can be an item's. `typeIdentifier` is what the source called them.
    Added addImageData(const QByteArray& data, const std::optional<QString>& typeIdentifier,
                       const QString& origin,
                       const std::optional<QString>& name = std::nullopt) const;
    Added addText(const QString& text, const QString& origin) const;

    // Every readable record of every computer, oldest first (ties by id). Item folders skipped
    // as untrusted are appended to `refused` when given, each with the reason; the paths of
    // the item folders seen (no link among them, records or not) to `folders`.
    QList<KavoShareRecord> list(QStringList* refused = nullptr,
                                QStringList* folders = nullptr) const;
    // Marks this computer's records uploaded whose content is complete in the folder; answers
    // the ones still uploading.
    QList<Upload> confirmUploads(const QString& origin) const;
    // The content files of this computer's file and image items not yet marked uploaded.
    QStringList pendingUploadFiles(const QString& origin) const;
    // Copies the record's content to `destination` (outside the share); none on success. The
    // bytes grow under a temporary name beside it and take its place only when whole and of
    // the record's size, so a failure leaves whatever stood there as it was. The new file
    // has the mode any program would give it there (0666 narrowed by the umask): it leaves
    // the app for the user's own folders. With `besideExisting` a file already at the
    // destination is left alone and the copy takes the first free name "name (2).ext",
    // "name (3).ext" … in the same folder. `landed`, when given, is where it went.
    std::optional<KavoShareError> copyContent(const KavoShareRecord& record,
                                              const QString& destination,
                                              bool besideExisting = false,
                                              QString* landed = nullptr) const;
    // "report.pdf" → "report (2).pdf" for `n` = 2; a name without an extension, or one that
    // starts with its only dot, takes the number at its end.
    static QString numberedName(const QString& name, int n);
    // True when the content of a file or image record is here in full (a regular file of
    // `byteCount` bytes), so it can be taken; a text record always is. The folder-sync tool
    // may carry a record before its content.
    bool hasCompleteContent(const KavoShareRecord& record) const;
    // Deletes the item's folder, whoever shared it; a linked folder loses only the link.
    void remove(const QUuid& id) const;
    // Deletes the folders without a record that this computer began more than `olderThan`
    // seconds before `now`.
    void removeUnfinishedShares(const QString& origin, qint64 olderThan,
                                const QDateTime& now) const;
    // Deletes the partial copies that a share killed part way left in this computer's item
    // folders (finished or not), so a large file cut short holds no space until the folder
    // goes. Only while this computer shares nothing. The number of files removed.
    int removePartialCopies(const QString& origin) const;

    // True when a record's name may name its content file: one path component, not the record
    // file, not a placeholder and not the writer's marker.
    static bool isValidItemName(const QString& name);

    // The folder of every item folder, made when missing; none without a root.
    std::optional<QString> itemsFolder() const;

private:
    static Clock defaultClock();
    Added write(const KavoShareRecord& record,
                const std::function<bool(const QString&)>& content) const;

    RootProvider root_;
    Clock now_;
};
