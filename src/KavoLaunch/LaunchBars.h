#pragma once

// What the folder bar and the recents bar share: their box, the capsule of each file kind with
// its count, the signature of those capsules, and the fitting of the panel around a bar that
// changed.

#include "Files/FileCategory.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QWidget;

namespace LaunchBars {

struct Kinds {
    QList<FileCategory> kinds;
    std::function<int(FileCategory)> count;
    std::optional<FileCategory> shown;
    // Runs inside the capsule's click, which the choice rebuilds away: it should act later.
    std::function<void(FileCategory)> choose;
};

QBoxLayout* makeLayout(QWidget* bar, bool horizontal);
QString kindSymbol(FileCategory kind);
// Names each kind with its count, so that a bar is rebuilt when one comes, goes or grows.
QString signature(const Kinds& kinds);
// One capsule per kind, the shown one selected; a click chooses its kind.
QList<QWidget*> capsules(const Kinds& kinds, bool horizontal, QWidget* bar);
// The bar and the panel around it take the size the bar's new parts ask for.
void fit(QWidget* bar);

} // namespace LaunchBars
