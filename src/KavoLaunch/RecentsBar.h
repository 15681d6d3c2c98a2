#pragma once

#include "KavoLaunch/ShownParts.h"

#include <QWidget>

class FloatingLaunchState;

// `RecentsBar`: the sub-bar of Recent Documents: All, then a capsule per kind among the
// documents of the range with its count. It follows the state itself.
class RecentsBar final : public QWidget {
    Q_OBJECT
public:
    RecentsBar(bool horizontal, FloatingLaunchState& state, QWidget* parent = nullptr);

private:
    void refresh();
    QList<QWidget*> build();
    bool horizontal_;
    FloatingLaunchState& state_;
    ShownParts parts_;
};
