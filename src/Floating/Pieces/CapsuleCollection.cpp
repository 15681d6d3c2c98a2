#include "Floating/Pieces/CapsuleCollection.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"

#include <QBoxLayout>

namespace {

QWidget* container(QWidget* parent, QBoxLayout::Direction direction, int spacing,
                   const QString& objectName)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(objectName);
    auto* layout = new QBoxLayout(direction, widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

QBoxLayout* boxOf(QWidget* widget)
{
    return static_cast<QBoxLayout*>(widget->layout());
}

QWidget* spacer(QWidget* parent, int width)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("spacer"));
    widget->setFixedSize(width, 1);
    return widget;
}

} // namespace

CapsuleCollection::Arrangement CapsuleCollection::arrangement(FloatingCollectionEdge edge,
                                                              bool expanded)
{
    switch (edge) {
    case FloatingCollectionEdge::top:
        if (!expanded)
            return {Qt::AlignHCenter, {Block::capsulesWithControls}, {}, {}};
        return {Qt::AlignHCenter, {Block::capsuleRow, Block::galleryWithControls}, {}, {}};
    case FloatingCollectionEdge::bottom:
        if (!expanded)
            return {Qt::AlignHCenter, {Block::capsulesWithControls}, {}, {}};
        return {Qt::AlignHCenter, {Block::galleryWithControls, Block::capsuleRow}, {}, {}};
    case FloatingCollectionEdge::left:
        // The gallery lies against the screen edge, the column faces the middle.
        return {Qt::AlignLeading,
                {Block::sideRow, Block::controlsRow},
                expanded ? std::vector<Side>{Side::gallery, Side::capsuleColumn}
                         : std::vector<Side>{Side::capsuleColumn},
                Qt::AlignLeading};
    case FloatingCollectionEdge::right:
        return {Qt::AlignTrailing,
                {Block::sideRow, Block::controlsRow},
                expanded ? std::vector<Side>{Side::capsuleColumn, Side::gallery}
                         : std::vector<Side>{Side::capsuleColumn},
                Qt::AlignTrailing};
    }
    return {};
}

int CapsuleCollection::controlsWidth(int controlCount)
{
    const int count = qMax(controlCount, 0);
    return count * controlWidth + qMax(count - 1, 0) * controlSpacing;
}

CapsuleCollection::CapsuleCollection(FloatingCollectionEdge edge, bool expanded, int controlCount,
                                     QString testPrefix, double columnWidth, Builder capsules,
                                     Builder gallery, StripBuilder below, ControlsBuilder controls,
                                     QWidget* parent)
    : QWidget(parent), edge_(edge), expanded_(expanded), controlCount_(controlCount),
      testPrefix_(std::move(testPrefix)), columnWidth_(columnWidth), capsules_(std::move(capsules)),
      gallery_(std::move(gallery)), below_(std::move(below)), controls_(std::move(controls))
{
    stack_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(stackSpacing);
    rebuild();
}

void CapsuleCollection::setEdge(FloatingCollectionEdge edge)
{
    if (edge == edge_)
        return;
    edge_ = edge;
    rebuild();
}

void CapsuleCollection::setExpanded(bool expanded)
{
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    rebuild();
}

void CapsuleCollection::setControlCount(int count)
{
    if (count == controlCount_)
        return;
    controlCount_ = count;
    rebuild();
}

void CapsuleCollection::rebuild()
{
    // The arrangement switches at once; any animation of the change is the caller's.
    LookHelpers::empty(stack_, LookHelpers::Removal::now);
    const Arrangement arranged = arrangement(edge_, expanded_);
    for (Block block : arranged.blocks) {
        QWidget* widget = nullptr;
        switch (block) {
        case Block::capsulesWithControls:
            widget = capsulesWithControls();
            break;
        case Block::capsuleRow:
            widget = capsuleRow();
            break;
        case Block::galleryWithControls:
            widget = galleryWithControls();
            break;
        case Block::sideRow:
            widget = sideRow(arranged);
            break;
        case Block::controlsRow:
            widget = controlsBox(true, QStringLiteral("controls"));
            break;
        }
        stack_->addWidget(widget, 0, arranged.alignment);
    }
}

QWidget* CapsuleCollection::record(QWidget* widget, const QString& part)
{
    PanelDecoration::testFrame(widget, testPrefix_ + part);
    return widget;
}

QWidget* CapsuleCollection::capsuleRow()
{
    QWidget* row = capsules_(true);
    row->setParent(this);
    row->setObjectName(QStringLiteral("capsules"));
    return record(row, QStringLiteral(".capsules"));
}

QWidget* CapsuleCollection::capsuleColumn(Qt::Alignment alignment)
{
    QWidget* column = container(this, QBoxLayout::TopToBottom, 0, QStringLiteral("capsules"));
    column->setFixedWidth(qRound(columnWidth_));
    column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    boxOf(column)->addWidget(capsules_(false), 0, alignment | Qt::AlignVCenter);
    return record(column, QStringLiteral(".capsules"));
}

QWidget* CapsuleCollection::controlsBox(bool row, const QString& objectName)
{
    QWidget* box = container(this, row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                             controlSpacing, objectName);
    const Qt::Alignment alignment = row ? Qt::AlignVCenter : Qt::AlignHCenter;
    if (controls_) {
        for (QWidget* control : controls_())
            boxOf(box)->addWidget(control, 0, alignment);
    }
    return record(box, QStringLiteral(".controls"));
}

QWidget* CapsuleCollection::capsulesWithControls()
{
    QWidget* row = container(this, QBoxLayout::LeftToRight, rowSpacing,
                             QStringLiteral("capsulesWithControls"));
    boxOf(row)->addWidget(spacer(row, controlsWidth(controlCount_)), 0, Qt::AlignVCenter);
    boxOf(row)->addWidget(capsuleRow(), 0, Qt::AlignVCenter);
    boxOf(row)->addWidget(controlsBox(true, QStringLiteral("controls")), 0, Qt::AlignVCenter);
    return row;
}

QWidget* CapsuleCollection::galleryWithControls()
{
    QWidget* stack = container(this, QBoxLayout::TopToBottom, galleryStackSpacing,
                               QStringLiteral("galleryWithControls"));
    QWidget* row =
        container(stack, QBoxLayout::LeftToRight, rowSpacing, QStringLiteral("galleryRow"));
    boxOf(row)->addWidget(spacer(row, galleryLeadSpacer), 0, Qt::AlignVCenter);
    QWidget* gallery = gallery_(true);
    gallery->setObjectName(QStringLiteral("gallery"));
    boxOf(row)->addWidget(record(gallery, QStringLiteral(".gallery")), 0, Qt::AlignVCenter);
    boxOf(row)->addWidget(controlsBox(false, QStringLiteral("controls")), 0, Qt::AlignVCenter);
    boxOf(stack)->addWidget(row, 0, Qt::AlignHCenter);
    if (below_) {
        QWidget* strip = below_();
        strip->setObjectName(QStringLiteral("below"));
        boxOf(stack)->addWidget(strip, 0, Qt::AlignHCenter);
    }
    return stack;
}

QWidget* CapsuleCollection::sideRow(const Arrangement& arranged)
{
    QWidget* row = container(this, QBoxLayout::LeftToRight, rowSpacing, QStringLiteral("sideRow"));
    for (Side side : arranged.side) {
        if (side == Side::capsuleColumn) {
            boxOf(row)->addWidget(capsuleColumn(arranged.columnAlignment), 0, Qt::AlignVCenter);
        } else {
            QWidget* gallery = gallery_(false);
            gallery->setObjectName(QStringLiteral("gallery"));
            boxOf(row)->addWidget(record(gallery, QStringLiteral(".gallery")), 0, Qt::AlignVCenter);
        }
    }
    return row;
}
