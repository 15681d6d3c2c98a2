#pragma once

#include "Files/FileCategory.h"
#include "Files/FileEntry.h"
#include "Files/FolderIndex.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class FloatingCarousel;
class FloatingCollectionLayout;
class FloatingDesktopState;
class QLabel;

// `GalleryBody`: the open category's gallery: a message while the folder is read, a
// permission card when it may not be read, a message for a missing folder or an empty
// category, else the strip of file cards, newest first. It follows the index in place, keeping
// the cards that stay.
class GalleryBody final : public QWidget {
    Q_OBJECT
public:
    using Content = FolderIndex::Content;

    GalleryBody(FileCategory category, bool horizontal, FloatingDesktopState& state,
                FloatingCollectionLayout* layout, QWidget* parent = nullptr);

    FileCategory category() const { return category_; }
    Content content() const { return content_; }
    QWidget* shown() const { return shown_; }
    FloatingCarousel* carousel() const;
    // The title of the empty category's message ("No Movies on the Desktop").
    static QString emptyTitle(FileCategory category);
    // The quiet line under Documents that counts the files no card can name; none for 0.
    static QString unnamableNote(int count);
    QLabel* note() const { return note_; }

private:
    void refresh();
    void show(Content content);
    QWidget* make(Content content);
    QVariant resetToken() const;

    FileCategory category_;
    bool horizontal_;
    FloatingDesktopState& state_;
    QPointer<FloatingCollectionLayout> layout_;
    Content content_ = Content::reading;
    QWidget* shown_ = nullptr;
    QLabel* note_ = nullptr;   // Documents only: the files left out for their names
    QList<FileEntry> entries_; // the open category's, as the strip shows them
    QDate cardsDay_;           // the day the cards' captions were written on
};
