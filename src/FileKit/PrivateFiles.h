#pragma once

// Which of Tolvane's files hold the user's data, and keeping them the owner's alone. The app
// names its private roots once at start-up (its data folder, its settings folder); every file
// FileKit writes below one is made for the owner only (0600), an older file there is narrowed
// to the owner's bits when it is next written (never widened), and the folders from the root
// down to the file's own are narrowed to the owner (0700) as well. On a home that others may
// enter, nobody else reads the clipboard's history or its sync copies. Any thread may call
// these.

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace FileKit {

// Replaces the private roots (absolute folders; others are dropped).
void setPrivateRoots(const QStringList& roots);
QStringList privateRoots();
// Whether `path` lies below (or is) a private root.
bool isPrivate(const QString& path);

// A mode with every group and other bit taken away.
constexpr mode_t ownerOnly(mode_t mode)
{
    return mode & 0700;
}

// Narrows the regular file at `path` (not through a link, only one of this user's) to its
// owner's bits; false when the system refused.
bool narrowFile(const QString& path);
// Narrows the folders from the private root that holds `path` down to `path`'s own folder, or
// only that folder when no root holds it (links and others' folders are left alone).
void narrowFoldersOf(const QString& path);

} // namespace FileKit
