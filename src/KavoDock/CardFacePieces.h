#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

// What the dock card's face and the share card's face are both made of.
namespace CardFacePieces {

inline constexpr QSize faceSize{118, 132};
inline constexpr QSize previewSize{100, 84};

// The first lines of a text on its rounded card.
QLabel* textCard(const QString& text, QWidget* parent);
// The one-line name under the preview, cut in the middle.
QLabel* faceNameLine(const QString& name, QWidget* parent);
QPixmap placeholderPixmap(const QString& symbol, const QWidget* widget);
// Sizes `face` and gives it its column of preview and name.
QVBoxLayout* faceColumn(QWidget* face);

} // namespace CardFacePieces
