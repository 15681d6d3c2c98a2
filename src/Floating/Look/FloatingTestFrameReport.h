#pragma once

#include <QRectF>
#include <QString>

// Tells the frame of something on screen that is no widget of its own (a menu's entry) the way
// test frames are told: a "FLOATDIAG testframe" line while FLOATING_DIAG is set. `global` is in
// Qt's global coordinates.
void reportTestFrame(const QString& name, const QRectF& global);
