#pragma once

#include <QList>
#include <QString>

// Says once, at launch, that a folder the app keeps the user's data or settings in cannot be
// used: another account owns it (a run with sudo made it), or its mode shuts the user out. The
// stores then keep this launch's changes in memory, each saying so in the log; without a word on
// screen the user would lose them at the quit unawares. Main thread only.
namespace FolderAccessNotice {

struct Folder {
    QString what; // "data folder", "settings folder"
    QString path;
    int error = 0; // the system's error that stops its use
};

// The folders of ours that cannot be used now, in the order given.
QList<Folder> unusable(const QList<Folder>& folders);

inline const QString title = QStringLiteral("Tolvane can't use its folders");
// What the notice says of those folders.
QString text(const QList<Folder>& folders);

// Looks at the data folder and the settings folder; when one cannot be used, logs it and puts
// the notice on screen, above the panels.
void showIfNeeded();

} // namespace FolderAccessNotice
