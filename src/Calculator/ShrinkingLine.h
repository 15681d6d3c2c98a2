#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

// One line of text that shrinks to a minimum scale before it is cut (at its head or its tail).
class ShrinkingLine final : public QWidget {
    Q_OBJECT
public:
    ShrinkingLine(int pixelSize, QFont::Weight weight, double minimumScale, Qt::TextElideMode cut,
                  QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    void setColor(std::optional<QColor> color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {10, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fontFor(double scale) const;
    QString text_;
    int pixelSize_;
    QFont::Weight weight_;
    double minimumScale_;
    Qt::TextElideMode cut_;
    std::optional<QColor> color_;
};
