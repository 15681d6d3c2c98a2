#pragma once

#include "Floating/Panels/FloatingToolID.h"

#include <QObject>

// The edge an edge collection is anchored to and the longest extent its content may take
// along it. The host updates it when it places the collection; the collection views lay
// themselves out from it. Setting a value it already has notifies nobody.
class FloatingCollectionLayout final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    FloatingCollectionEdge edge() const { return edge_; }
    void setEdge(FloatingCollectionEdge edge)
    {
        if (edge == edge_)
            return;
        edge_ = edge;
        emit changed();
    }
    double maxLength() const { return maxLength_; }
    void setMaxLength(double length)
    {
        if (length == maxLength_)
            return;
        maxLength_ = length;
        emit changed();
    }

signals:
    void changed();

private:
    FloatingCollectionEdge edge_ = FloatingCollectionEdge::top;
    double maxLength_ = 1200;
};
