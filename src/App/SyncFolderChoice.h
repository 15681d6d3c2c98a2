#pragma once

// The folder Tolvane syncs through, as the General settings page shows and changes it: where it
// is and why, whether a sync program found on this computer carries it, the folders of those
// programs offered instead, and the move of everything in it to a folder the user chooses.
// The choice lives in the defaults under "sync.folder"; the container reads it from
// `FolderCloudContainer`, which the app tells at launch and after each move. Main thread only;
// the move itself runs on a worker.

#include "Platform/CloudFolders.h"
#include "Platform/SyncFolderMove.h"
#include "Platform/linux/files/FolderCloudContainer.h"

#include <QObject>

#include <optional>

class AppModel;

class SyncFolderChoice final : public QObject {
    Q_OBJECT
public:
    using Source = Platform::linux_backend::FolderCloudContainer::Source;
    static inline const QString folderKey = QStringLiteral("sync.folder");
    // The subfolder made inside a sync program's folder, so Tolvane's folders stay together.
    static inline const QString offeredSubfolder = QStringLiteral("Tolvane");

    struct Offer {
        QString name;   // the program, as the user knows it ("Syncthing", "Nextcloud")
        QString folder; // the folder Tolvane would sync through
        bool operator==(const Offer&) const = default;
    };

    static SyncFolderChoice& shared();
    // Once at launch, before any sync: takes the choice from the defaults and moves the folder
    // of earlier versions to its new name.
    static void applyAtLaunch();
    // A sync program's name without the folder id Syncthing's folders carry.
    static QString programName(const QString& folderName);

    // What the General page says under the sync switch about where synced items go.
    static QString caption(const std::optional<Platform::CloudFolders::Folder>& carrier,
                           Source source);
    // Why a move moved nothing, as the General page says it and the log records it.
    static QString moveMessage(const Platform::SyncFolderMoveError& error);

    QString folder() const;
    Source source() const;
    // The sync program that carries the folder, as last looked at; none when nothing does.
    const std::optional<Platform::CloudFolders::Folder>& carrier() const { return carrier_; }
    const QList<Offer>& offers() const { return offers_; }
    // Looks again at the sync programs' settings and tells Kavo Share what it found.
    void refresh();

    bool isMoving() const { return moving_; }
    // Stops the syncs, moves everything into `folder` off the main thread, then syncs there.
    // Ends with `moveFinished`; a failed move keeps the old folder in use.
    void moveTo(const QString& folder);

signals:
    void changed();
    void moveFinished(const Platform::SyncFolderMoveResult& result);

private:
    explicit SyncFolderChoice(QObject* parent = nullptr) : QObject(parent) {}
    void finishMove(const QString& target, const Platform::SyncFolderMoveResult& result);

    std::optional<QString> lookedAt_;
    std::optional<Platform::CloudFolders::Folder> carrier_;
    QList<Offer> offers_;
    bool moving_ = false;
};
