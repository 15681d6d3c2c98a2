#pragma once

#include "KavoLaunch/LaunchFavorites.h"

#include <QWidget>

class FloatingLaunchState;

// `MissingCard`: a favourite of My Files & Folders that cannot be found: its name, "Not found"
// and a Remove button.
class MissingCard final : public QWidget {
    Q_OBJECT
public:
    MissingCard(FavoriteItem item, FloatingLaunchState& state, QWidget* parent = nullptr);
};
