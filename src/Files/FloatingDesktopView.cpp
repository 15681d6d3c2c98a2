#include "Files/FloatingDesktopView.h"

#include "Files/FileActions.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/CapsuleCollection.h"
#include "Floating/Pieces/CollectionCapsule.h"

#include <QBoxLayout>

namespace {

const QString collectionTestPrefix = QStringLiteral("desktop");

} // namespace

QString FloatingDesktopView::folderHelp(std::optional<FileCategory> selected)
{
    if (!selected)
        return QStringLiteral("Show the Desktop in the file manager");
    return QStringLiteral("Show ") + FileCategories::title(*selected) +
           QStringLiteral(" in the file manager");
}

QString FloatingDesktopView::capsuleHelp(FileCategory category, bool selected)
{
    const QString title = FileCategories::title(category);
    return selected ? QStringLiteral("Hide ") + title
                    : QStringLiteral("Show ") + title + QStringLiteral(" on the Desktop");
}

FloatingDesktopView::FloatingDesktopView(FloatingDesktopState& state,
                                         FloatingCollectionLayout& layout, QWidget* parent)
    : QWidget(parent), state_(state), layout_(layout)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    connect(&state_, &FloatingDesktopState::changed, this, [this] {
        if (state_.selectedCategory() != built_)
            rebuild();
        else
            refreshCapsules();
    });
    connect(&state_, &FloatingDesktopState::indexChanged, this, &FloatingDesktopView::rebuild);
    connect(&layout_, &FloatingCollectionLayout::changed, this, [this] {
        if (collection_ && collection_->edge() != layout_.edge())
            rebuild();
    });
    rebuild();
}

void FloatingDesktopView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    state_.opened();
}

void FloatingDesktopView::rebuild()
{
    built_ = state_.selectedCategory();
    // The collection shows whatever `below` builds, so there is one only for Screenshots.
    CapsuleCollection::StripBuilder below;
    if (built_ == FileCategory::screenshots)
        below = [this]() -> QWidget* { return new CaptureCapsule(state_); };
    // A capsule's own press leads here: the old collection goes once that press is over.
    if (collection_) {
        collection_->hide();
        layout()->removeWidget(collection_);
        collection_->deleteLater();
    }
    collection_ = new CapsuleCollection(
        layout_.edge(), built_.has_value(), controlCount, collectionTestPrefix, columnWidth,
        [this](bool row) { return capsuleGroup(row); },
        [this](bool row) -> QWidget* {
            if (!built_)
                return nullptr;
            return new GalleryBody(*built_, row, state_, &layout_);
        },
        below, [this] { return controls(); }, this);
    layout()->addWidget(collection_);
    updateGeometry();
    if (QWidget* top = window(); top && top != this)
        top->adjustSize();
}

QWidget* FloatingDesktopView::capsuleGroup(bool row)
{
    auto* group = new QWidget;
    auto* box = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, group);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    box->setAlignment(row ? Qt::AlignVCenter : Qt::AlignHCenter);
    for (FileCategory category : state_.index().source().categories) {
        auto* capsule = new CollectionCapsule(
            FileCategories::title(category), FileCategories::symbol(category), std::nullopt, false,
            !row, std::nullopt, [this, category] { state_.select(category); }, group);
        capsule->setProperty("category", FileCategories::rawValue(category));
        // Each capsule on its own, so the end-to-end checks can press one.
        PanelDecoration::testFrame(capsule, collectionTestPrefix + QStringLiteral(".capsule.") +
                                                FileCategories::rawValue(category));
        box->addWidget(capsule);
    }
    if (!row && built_ == FileCategory::screenshots) {
        box->addSpacing(6);
        box->addWidget(new CaptureCapsule(state_, group));
    }
    group->setObjectName(QStringLiteral("desktop.capsuleGroup"));
    capsulesGroup_ = group;
    refreshCapsules();
    return group;
}

QList<CollectionCapsule*> FloatingDesktopView::capsules() const
{
    return capsulesGroup_ ? capsulesGroup_->findChildren<CollectionCapsule*>()
                          : QList<CollectionCapsule*>{};
}

void FloatingDesktopView::refreshCapsules()
{
    const FolderIndex& index = state_.index();
    const bool ready = index.status() == FolderIndex::Status::ready;
    for (CollectionCapsule* capsule : capsules()) {
        const auto category =
            FileCategories::fromRawValue(capsule->property("category").toString());
        if (!category)
            continue;
        const bool selected = state_.selectedCategory() == *category;
        capsule->setCount(ready ? std::optional<int>(index.count(*category)) : std::nullopt);
        capsule->setSelected(selected);
        capsule->setToolTip(
            CollectionCapsule::toolTipFor(capsule->title(), capsuleHelp(*category, selected)));
    }
}

GalleryBody* FloatingDesktopView::gallery() const
{
    return collection_ ? collection_->findChild<GalleryBody*>() : nullptr;
}

CaptureCapsule* FloatingDesktopView::capture() const
{
    return collection_ ? collection_->findChild<CaptureCapsule*>() : nullptr;
}

QList<QWidget*> FloatingDesktopView::controls()
{
    return {
        new FloatingControl(QStringLiteral("folder"), folderHelp(built_),
                            [this] { folderAction(); }),
        new FloatingPositionControl(FloatingToolID::desktop),
        new FloatingControl(QStringLiteral("gearshape"), QStringLiteral("Desktop Settings"),
                            [] { FloatingTools::openSettings(FloatingToolID::desktop); }),
        new FloatingControl(QStringLiteral("xmark"), QStringLiteral("Close Desktop (Esc)"),
                            [] { FloatingTools::host(FloatingToolID::desktop).close(); }),
    };
}

void FloatingDesktopView::folderAction()
{
    const FolderIndex& index = state_.index();
    if (const auto selected = state_.selectedCategory()) {
        FileActions::showInFinder(*selected, index.entries(*selected), index.source().folder);
        return;
    }
    FileActions::reveal({index.source().folder});
}
