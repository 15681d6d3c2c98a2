#include "KavoLaunch/FloatingKavoLaunchView.h"

#include "Floating/Look/FadingOverlay.h"
#include "Floating/Look/Motion.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/CapsuleCollection.h"
#include "Floating/Pieces/CollectionCapsule.h"
#include "KavoLaunch/AppsGallery.h"
#include "KavoLaunch/FavoritesGallery.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/FolderBar.h"
#include "KavoLaunch/FolderGallery.h"
#include "KavoLaunch/LaunchFavorites.h"
#include "KavoLaunch/RecentDocuments.h"
#include "KavoLaunch/RecentsBar.h"
#include "KavoLaunch/RecentsGallery.h"

#include <QBoxLayout>
#include <QPainter>

namespace {

const QString testPrefix = QStringLiteral("launch");

} // namespace

QString FloatingKavoLaunchView::capsuleHelp(LaunchSection section, bool selected)
{
    return (selected ? QStringLiteral("Hide ") : QStringLiteral("Show ")) +
           LaunchSections::title(section);
}

FloatingKavoLaunchView::FloatingKavoLaunchView(FloatingLaunchState& state,
                                               FloatingCollectionLayout& layout, QWidget* parent)
    : QWidget(parent), state_(state), layout_(layout)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    const auto follow = [this] {
        if (wanted() != built_)
            rebuild();
        else
            refreshCapsules();
    };
    connect(&state_, &FloatingLaunchState::changed, this, follow);
    connect(&state_.favorites(), &LaunchFavorites::itemsChanged, this, follow);
    connect(&state_.favorites(), &LaunchFavorites::appsChanged, this, follow);
    connect(&state_.favorites(), &LaunchFavorites::remoteEntriesChanged, this, follow);
    connect(&layout_, &FloatingCollectionLayout::changed, this, [this] {
        if (collection_ && collection_->edge() != layout_.edge())
            rebuild();
    });
    rebuild();
}

void FloatingKavoLaunchView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    state_.opened();
}

FloatingKavoLaunchView::Built FloatingKavoLaunchView::wanted() const
{
    Built built;
    built.section = state_.section();
    built.depth = int(state_.stack().size());
    const auto& recents = state_.recents();
    built.subBar =
        (built.section == LaunchSection::files && built.depth > 0) ||
        (built.section == LaunchSection::recents &&
         recents.status() == RecentDocuments::Status::ready && !recents.entries().isEmpty());
    return built;
}

std::optional<int> FloatingKavoLaunchView::count(LaunchSection section) const
{
    auto& favorites = state_.favorites();
    switch (section) {
    case LaunchSection::apps:
        return int(favorites.apps().size());
    case LaunchSection::files: {
        int shown = 0;
        for (const FavoriteItem& item : favorites.items()) {
            if (favorites.isShown(item))
                ++shown;
        }
        return shown + int(favorites.remoteEntries().size());
    }
    case LaunchSection::recents:
        if (state_.recents().status() != RecentDocuments::Status::ready)
            return std::nullopt;
        return int(state_.recents().entries().size());
    }
    return std::nullopt;
}

bool FloatingKavoLaunchView::isSettling() const
{
    for (const FadingOverlay* fade :
         findChildren<FadingOverlay*>(dissolveName, Qt::FindDirectChildrenOnly))
        if (fade->isMoving())
            return true;
    return false;
}

void FloatingKavoLaunchView::dissolveFromCurrentLook()
{
    // Only a look the user saw can dissolve; with reduced motion the change simply lands.
    if (!collection_ || !isVisible() || size().isEmpty() || Motion::isReduced())
        return;
    // The picture holds a dissolve still running, which it therefore replaces.
    const QPixmap picture = grab();
    for (QWidget* running : findChildren<FadingOverlay*>(dissolveName, Qt::FindDirectChildrenOnly))
        delete running;
    // The panel keeps to its screen edge as it grows or shrinks, and stays centred along it:
    // the old look keeps to the same edge.
    new FadingOverlay(
        this, QString::fromLatin1(dissolveName),
        [picture, edge = collection_->edge()](QPainter& p, const FadingOverlay& overlay) {
            const QSizeF size = QSizeF(picture.size()) / picture.devicePixelRatio();
            double x = (overlay.width() - size.width()) / 2;
            double y = (overlay.height() - size.height()) / 2;
            switch (edge) {
            case FloatingCollectionEdge::top:
                y = 0;
                break;
            case FloatingCollectionEdge::bottom:
                y = overlay.height() - size.height();
                break;
            case FloatingCollectionEdge::left:
                x = 0;
                break;
            case FloatingCollectionEdge::right:
                x = overlay.width() - size.width();
                break;
            }
            p.drawPixmap(QPointF(x, y), picture);
        },
        springResponse, springDamping, FadingOverlay::Ending::tailTakenOff);
}

void FloatingKavoLaunchView::rebuild()
{
    dissolveFromCurrentLook();
    built_ = wanted();
    if (collection_) {
        collection_->hide();
        layout()->removeWidget(collection_);
        collection_->deleteLater();
    }
    collection_ = new CapsuleCollection(
        layout_.edge(), built_.section.has_value(), controlCount, testPrefix, columnWidth,
        [this](bool row) { return capsuleArea(row); }, [this](bool row) { return gallery(row); },
        {}, [this] { return controls(); }, this);
    layout()->addWidget(collection_);
    // The old look stays over the new one from the first frame.
    for (QWidget* fade : findChildren<FadingOverlay*>(dissolveName, Qt::FindDirectChildrenOnly))
        fade->raise();
    updateGeometry();
    if (QWidget* top = window(); top && top != this)
        top->adjustSize();
}

QWidget* FloatingKavoLaunchView::capsuleArea(bool row)
{
    auto* area = new QWidget;
    auto* stack = new QVBoxLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    // On a side edge the column holds its width whatever it shows, and every capsule and bar
    // fills it: sized by its words, it grew and shrank with the open section's bold title and
    // with each sub-bar.
    const Qt::Alignment across = row ? Qt::AlignHCenter : Qt::Alignment();
    if (row)
        stack->setAlignment(Qt::AlignHCenter);
    else
        area->setFixedWidth(int(columnWidth));
    auto* group = new QWidget(area);
    auto* box = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, group);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    if (row)
        box->setAlignment(Qt::AlignVCenter);
    for (LaunchSection section : LaunchSections::all()) {
        auto* capsule = new CollectionCapsule(
            LaunchSections::title(section), LaunchSections::symbol(section), count(section),
            state_.section() == section, !row, std::nullopt,
            [this, section] {
                QMetaObject::invokeMethod(
                    this, [this, section] { state_.select(section); }, Qt::QueuedConnection);
            },
            group);
        capsule->setProperty("section", LaunchSections::rawValue(section));
        PanelDecoration::testFrame(capsule, testPrefix + QStringLiteral(".capsule.") +
                                                LaunchSections::rawValue(section));
        box->addWidget(capsule);
    }
    capsuleGroup_ = group;
    QWidget* bar = subBar(row);
    const bool barAbove = row && layout_.edge() == FloatingCollectionEdge::bottom;
    if (bar && barAbove)
        stack->addWidget(bar, 0, across);
    stack->addWidget(group, 0, across);
    if (bar && !barAbove) {
        if (!row)
            stack->addSpacing(6);
        stack->addWidget(bar, 0, across);
    }
    refreshCapsules();
    return area;
}

QWidget* FloatingKavoLaunchView::subBar(bool horizontal)
{
    if (state_.section() == LaunchSection::files && !state_.stack().isEmpty())
        return new FolderBar(state_.stack().last(), horizontal, state_);
    const auto& recents = state_.recents();
    if (state_.section() == LaunchSection::recents &&
        recents.status() == RecentDocuments::Status::ready && !recents.entries().isEmpty())
        return new RecentsBar(horizontal, state_);
    return nullptr;
}

QWidget* FloatingKavoLaunchView::gallery(bool row)
{
    if (!built_.section)
        return nullptr;
    switch (*built_.section) {
    case LaunchSection::apps:
        return new AppsGallery(row, state_, &layout_);
    case LaunchSection::files:
        if (state_.stack().isEmpty())
            return new FavoritesGallery(row, state_, &layout_);
        return new FolderGallery(state_.stack().last(), row, state_, &layout_);
    case LaunchSection::recents:
        return new RecentsGallery(row, state_, &layout_);
    }
    return nullptr;
}

QList<CollectionCapsule*> FloatingKavoLaunchView::capsules() const
{
    return capsuleGroup_ ? capsuleGroup_->findChildren<CollectionCapsule*>()
                         : QList<CollectionCapsule*>{};
}

void FloatingKavoLaunchView::refreshCapsules()
{
    for (CollectionCapsule* capsule : capsules()) {
        const auto section = LaunchSections::fromRawValue(capsule->property("section").toString());
        if (!section)
            continue;
        const bool selected = state_.section() == *section;
        capsule->setCount(count(*section));
        capsule->setSelected(selected);
        capsule->setToolTip(
            CollectionCapsule::toolTipFor(capsule->title(), capsuleHelp(*section, selected)));
    }
}

QList<QWidget*> FloatingKavoLaunchView::controls()
{
    return {
        new FloatingPositionControl(FloatingToolID::kavoLaunch),
        new FloatingControl(QStringLiteral("gearshape"), QStringLiteral("Kavo Launch Settings"),
                            [] { FloatingTools::openSettings(FloatingToolID::kavoLaunch); }),
        new FloatingControl(QStringLiteral("xmark"), QStringLiteral("Close Kavo Launch (Esc)"),
                            [] { FloatingTools::host(FloatingToolID::kavoLaunch).close(); }),
    };
}
