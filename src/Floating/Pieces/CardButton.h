#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>

// `CardButton`: the small icon button of the card footers (the clipboard cards' copy, save and
// delete, the KavoList item cards' actions). A semibold glyph in the panel's secondary colour,
// on a capsule that shows only under the pointer; the whole 26 x 22 rectangle takes the click.
// Its help is both the tooltip and the accessible name.
class CardButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int width = 26;
    static constexpr int height = 22;
    static constexpr int glyphSize = 11;
    static constexpr double hoverFillOpacity = 0.1;

    CardButton(QString symbol, const QString& help, std::function<void()> action,
               QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    bool isHovering() const { return hovering_; }
    // The share of its ink the button is drawn with (a card's resting footer is dimmed).
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }
    QSize sizeHint() const override { return {width, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString symbol_;
    bool hovering_ = false;
    double opacity_ = 1;
    // The glyph as last drawn, with the colour and scale it was drawn for.
    QPixmap glyph_;
    QColor glyphColor_;
    qreal glyphRatio_ = 0;
};
