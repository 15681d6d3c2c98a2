#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QColor;
class QImage;
class QPainter;
class QPointF;
class QWidget;
class WeatherSceneBackground;

// The background of a day or hour card: the weather scene of its symbol behind the content,
// the ordinary surface without a symbol, the quiet unavailable card without a forecast. With a
// scene, `content` paints the card's face in a layer above the scene (the card itself then
// paints nothing of it); `focus` is where the symbol's slot lies in the card.
struct SceneCardOptions {
    QString symbolName;
    double unit = 30;
    QSizeF size;
    QRectF focus;
    double cornerRadius = 18;
    bool animated = false;
    double seed = 0;
    bool unavailable = false;
    std::function<void(QPainter&, const QRectF&)> content;
};
void sceneCard(QWidget* card, const SceneCardOptions& options);
// The shadow under a weather card's face over its sky: the face's own shape (`content`, a
// transparent image with the face painted on it) in black at 40 %, softened by 1.5 pt; drawn
// 0.5 pt below the face.
inline constexpr double sceneTextShadowBlur = 1.5;
inline constexpr double sceneTextShadowOffset = 0.5;
QImage sceneTextShadow(const QImage& content);
// The card's weather scene, when it has one.
WeatherSceneBackground* cardScene(const QWidget* card);
// False when the layer above the card's scene paints the card's face.
bool cardPaintsContent(const QWidget* card);
// Moves the scene's subject to the symbol slot's new place (as the card lays its face out).
void setCardSceneFocus(const QWidget* card, const QRectF& focus);
void unavailableCard(QWidget* card, double cornerRadius);
// Paints the background `sceneCard` or `unavailableCard` gave the card, first thing in the
// card's own painting.
void paintCardBackground(QWidget* card, QPainter& painter);
// The placeholder of a weather symbol slot without a symbol: a dashed circle `size` across.
void paintSlotPlaceholder(QPainter& painter, const QPointF& centre, double size,
                          const QColor& color);
// Paints the unavailable card's gradient, clouds and border into `rect`.
void paintUnavailableCard(QPainter& painter, const QRectF& rect, double cornerRadius, bool dark);
