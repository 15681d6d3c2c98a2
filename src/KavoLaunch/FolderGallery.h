#pragma once

#include "Files/FileEntry.h"
#include "Files/FolderIndex.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/ShownParts.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class FloatingCollectionLayout;

// `FolderGallery`: a folder browsed in My Files & Folders: the strip of its files (of the kind
// shown when it is shown by kind), or a card that says it is being read, cannot be read, has
// gone or is empty. It follows the folder's index and the state itself.
class FolderGallery final : public QWidget {
    Q_OBJECT
public:
    using Content = FolderIndex::Content;
    FolderGallery(FloatingLaunchState::Browse browse, bool horizontal, FloatingLaunchState& state,
                  FloatingCollectionLayout* layout, QWidget* parent = nullptr);
    Content content() const { return content_; }

private:
    void refresh();
    QWidget* make(Content content, const QVariant& token);
    QList<FileEntry> shownEntries() const;
    FloatingLaunchState::Browse browse_;
    bool horizontal_;
    FloatingLaunchState& state_;
    QPointer<FloatingCollectionLayout> layout_;
    Content content_ = Content::reading;
    ShownParts parts_;
    QList<FileEntry> entries_;
};
