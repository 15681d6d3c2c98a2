#pragma once

#include "Floating/Look/FloatingShape.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;
class FloatingCollectionLayout;
class QLabel;
class WeatherCalendarState;
class WeatherModel;
class QImage;
class WeatherSceneBackground;

// What every view of the weather-and-calendar panel reads: the two models, the panel state and
// the collection layout of the panel (its edge and longest extent).
struct PanelContext {
    WeatherModel* weather = nullptr;
    CalendarModel* calendar = nullptr;
    WeatherCalendarState* state = nullptr;
    FloatingCollectionLayout* layout = nullptr;

    // False only on the bottom edge: the variable parts grow away from the edge.
    bool top() const;
    double maxLength() const;
};

// Colours and type of the panel's views.
namespace PanelStyle {
QFont font(double points, QFont::Weight weight = QFont::Normal, bool monospacedDigits = false);
QColor primary(const QWidget* widget);
QColor secondary(const QWidget* widget);
QColor tertiary(const QWidget* widget);
// A calendar's colour from its stored text; the theme's accent when it has none or is not
// readable.
QColor calendarColor(const std::optional<QString>& hex, const QWidget* widget);
QColor accent(const QWidget* widget);
QColor accentText(const QWidget* widget);
// Text on the accent fill: near-black where the theme asks for dark text, else white.
QColor onAccent(const QWidget* widget);
QLabel* label(const QString& text, const QFont& font, QWidget* parent, bool secondary = false);
// The selection and today marks of a calendar cell.
void paintDayMarks(QPainter& painter, const QRectF& rect, double radius, bool selected, bool today,
                   const QWidget* widget);
} // namespace PanelStyle

// Runs `work` once on the next turn of the event loop however often it is asked for: the views
// refresh once after a burst of state changes. While a mouse button is held it waits for the
// release: a rebuild between a press and its release would replace the button under the
// pointer and lose the click.
class Coalesced final : public QObject {
    Q_OBJECT
public:
    Coalesced(QObject* owner, std::function<void()> work);
    void request();
    void flush();
    bool isPending() const { return pending_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runUnlessPressed();

    std::function<void()> work_;
    bool pending_ = false;
    bool waitingForRelease_ = false;
};

// A button that paints itself, with its help as tooltip and accessible name, a hit region of
// its shape and, when named, a test frame. `paint` gets the face rectangle and the hover flag.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const QRectF&, bool hovering)>;

    PaintedButton(QSize size, FloatingShape shape, Painter paint, QWidget* parent = nullptr);

    void setHelp(const QString& help);
    void setPainter(Painter paint);
    void setAction(std::function<void()> action);
    bool isHovering() const { return hovering_; }
    const FloatingShape& shape() const { return shape_; }
    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QSize size_;
    FloatingShape shape_;
    Painter paint_;
    std::function<void()> action_;
    bool hovering_ = false;
};

// The capsule button of the header: label text, selected fill in the accent, on a surface.
class Pill final : public PaintedButton {
    Q_OBJECT
public:
    Pill(const QString& help, bool selected, const QString& testName, QSize size,
         std::function<void()> action, const QString& text, QWidget* parent = nullptr);
    void setSelected(bool selected);
    void setText(const QString& text);
    bool isSelected() const { return selected_; }

private:
    bool selected_;
    QString text_;
};

// The count stepper: shows the count a click will set ("3 days") and records
// "<testName>.says.<label>".
class NextPill final : public QWidget {
    Q_OBJECT
public:
    static QString labelText(qint64 next, const QString& unit);
    static QString helpText(qint64 value, const QList<qint64>& steps, const QString& unit);

    NextPill(qint64 value, const QList<qint64>& steps, const QString& unit, const QString& testName,
             QSize size, std::function<void()> action, QWidget* parent = nullptr);
    Pill* pill() const { return pill_; }

private:
    Pill* pill_;
};

// The show/hide chevron of the details headers.
class SectionChevron final : public PaintedButton {
    Q_OBJECT
public:
    static QString symbol(bool shown, bool towardTop);
    static QString helpText(const QString& title, bool shown);
    static QString accessibleText(const QString& title, bool shown);

    SectionChevron(const QString& title, bool shown, bool towardTop, const QString& testName,
                   std::function<void()> action, QWidget* parent = nullptr);
};

// The round-ended paging chevron of the strips; "wc.carousel.back" / "wc.carousel.next", with
// a ".disabled" marker while it cannot be clicked.
class CarouselChevron final : public QWidget {
    Q_OBJECT
public:
    // Between a chevron and the cards it pages.
    static constexpr double gap = 6;
    CarouselChevron(int direction, const QString& help, std::function<void()> action,
                    QWidget* parent = nullptr);
    void setDisabled(bool disabled);
    bool isDisabled() const { return disabled_; }
    PaintedButton* button() const { return button_; }

private:
    int direction_;
    bool disabled_ = false;
    PaintedButton* button_;
    QWidget* marker_;
};

// The small page button of the hours header.
class PageButton final : public PaintedButton {
    Q_OBJECT
public:
    PageButton(const QString& systemImage, const QString& help, const QString& testName,
               bool disabled, std::function<void()> action, QWidget* parent = nullptr);
};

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
