#pragma once

#include "Floating/Panels/FloatingToolID.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;

// `CapsuleCollection`: lays out an edge tool's capsules, the gallery of the open capsule, the
// strip under it and the round controls, by the screen edge the panel sits against and by
// whether a capsule is open. The Desktop tool and KavoLaunch build their collections with it.
// It draws nothing itself and owns no state: the caller says what is open and supplies the
// widgets, which are built again whenever the edge or the open state changes.
class CapsuleCollection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int stackSpacing = 12;
    static constexpr int rowSpacing = 12;
    static constexpr int controlSpacing = 8;
    static constexpr int galleryStackSpacing = 10;
    static constexpr int controlWidth = 30; // a round floating control
    static constexpr int galleryLeadSpacer = 30;

    // Builders; `capsules` and `gallery` are told whether they form a row (top and bottom
    // edges) or a column (left and right edges).
    using Builder = std::function<QWidget*(bool row)>;
    using StripBuilder = std::function<QWidget*()>;
    using ControlsBuilder = std::function<QList<QWidget*>()>;

    // The blocks of the arrangement, top to bottom.
    enum class Block {
        capsulesWithControls, // spacer, capsule row, controls row
        capsuleRow,
        galleryWithControls, // (spacer, gallery, controls column) over the strip
        sideRow,             // the capsule column and, when open, the gallery beside it
        controlsRow,
    };
    enum class Side { capsuleColumn, gallery };
    struct Arrangement {
        Qt::Alignment alignment;
        std::vector<Block> blocks;
        std::vector<Side> side; // left to right; empty without a side row
        Qt::Alignment columnAlignment;
        friend bool operator==(const Arrangement&, const Arrangement&) = default;
    };
    static Arrangement arrangement(FloatingCollectionEdge edge, bool expanded);
    // The width of the collapsed row's controls, so that the capsules stay centred between
    // the spacer of this width and the controls.
    static int controlsWidth(int controlCount);

    CapsuleCollection(FloatingCollectionEdge edge, bool expanded, int controlCount,
                      QString testPrefix, double columnWidth, Builder capsules, Builder gallery,
                      StripBuilder below, ControlsBuilder controls, QWidget* parent = nullptr);

    FloatingCollectionEdge edge() const { return edge_; }
    bool isExpanded() const { return expanded_; }
    void setEdge(FloatingCollectionEdge edge);
    void setExpanded(bool expanded);
    void setControlCount(int count);

private:
    void rebuild();
    QWidget* capsuleRow();
    QWidget* capsuleColumn(Qt::Alignment alignment);
    QWidget* controlsBox(bool row, const QString& objectName);
    QWidget* capsulesWithControls();
    QWidget* galleryWithControls();
    QWidget* sideRow(const Arrangement& arrangement);
    QWidget* record(QWidget* widget, const QString& part);

    FloatingCollectionEdge edge_;
    bool expanded_;
    int controlCount_;
    QString testPrefix_;
    double columnWidth_;
    Builder capsules_;
    Builder gallery_;
    StripBuilder below_;
    ControlsBuilder controls_;
    QBoxLayout* stack_ = nullptr;
};
