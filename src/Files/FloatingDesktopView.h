#pragma once

#include "Files/CaptureCapsule.h"
#include "Files/FileCategory.h"
#include "Files/GalleryBody.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CapsuleCollection;
class CollectionCapsule;
class FloatingCollectionLayout;
class FloatingDesktopState;
class QShowEvent;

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
