#pragma once

#include "Files/FileEntry.h"
#include "Files/FolderIndex.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class CapsuleCollection;
class CollectionCapsule;
class FloatingCarousel;
class FloatingCollectionLayout;
class FloatingDesktopState;
class QAbstractButton;
class QLabel;

// `CaptureCapsule`: the Capture button of the Screenshots category, and under it, when
// screenshots are saved to another folder than the one shown, where they go.
class CaptureCapsule final : public QWidget {
    Q_OBJECT
public:
    static inline const QString help =
        QStringLiteral("Take a screenshot — Tolvane's floating tools step aside");

    explicit CaptureCapsule(FloatingDesktopState& state, QWidget* parent = nullptr);

    QAbstractButton* button() const { return button_; }
    // The location note, null when screenshots land in the folder shown.
    QLabel* note() const { return note_; }
    // "Screenshots save to <last component>", none when they land in `folder`.
    static std::optional<QString> noteText(const std::optional<QString>& location, bool savesHere);

private:
    QAbstractButton* button_ = nullptr;
    QLabel* note_ = nullptr;
};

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
    QList<FileEntry> entries_; // the open category's, as the strip shows them
};

// `FloatingDesktopView`: the Desktop tool's panel content: the category capsules with their
// counts and the tool's four controls along the panel's screen edge and, while a category is
// open, its gallery (and for Screenshots the Capture button). Everything comes from the
// shared state and its folder index; the view keeps no state of its own.
class FloatingDesktopView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int controlCount = 4;
    static constexpr double columnWidth = 158;

    FloatingDesktopView(FloatingDesktopState& state, FloatingCollectionLayout& layout,
                        QWidget* parent = nullptr);

    CapsuleCollection* collection() const { return collection_; }
    QList<CollectionCapsule*> capsules() const;
    GalleryBody* gallery() const;
    CaptureCapsule* capture() const;
    // The folder control's tooltip for the open category.
    static QString folderHelp(std::optional<FileCategory> selected);
    static QString capsuleHelp(FileCategory category, bool selected);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void refreshCapsules();
    QWidget* capsuleGroup(bool row);
    QList<QWidget*> controls();
    void folderAction();

    FloatingDesktopState& state_;
    FloatingCollectionLayout& layout_;
    CapsuleCollection* collection_ = nullptr;
    QPointer<QWidget> capsulesGroup_;
    std::optional<FileCategory> built_;
};
