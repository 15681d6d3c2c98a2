#pragma once

#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/ShownParts.h"

#include <QWidget>

// `FolderBar`: the sub-bar of a folder browsed in My Files & Folders: Back, the folder's name
// and, when the folder is shown by kind, a capsule per kind present with its count. It follows
// the state and the folder's index itself.
class FolderBar final : public QWidget {
    Q_OBJECT
public:
    FolderBar(FloatingLaunchState::Browse browse, bool horizontal, FloatingLaunchState& state,
              QWidget* parent = nullptr);

private:
    void refresh();
    QList<QWidget*> build();
    FloatingLaunchState::Browse browse_;
    bool horizontal_;
    FloatingLaunchState& state_;
    ShownParts parts_;
};
