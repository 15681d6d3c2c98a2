#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

// A colour well without opacity: a rounded face in the colour that opens the colour picker.
// `marked` draws the short capsule under it that says the well is the choice in force.
class SettingsColorWell final : public QAbstractButton {
    Q_OBJECT
public:
    SettingsColorWell(const QString& title, QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool isMarked() const { return marked_; }
    void setMarked(bool marked);
    QSize sizeHint() const override;

signals:
    // The user picked a colour (already opaque).
    void colorPicked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openPicker();

    QColor color_;
    bool marked_ = false;
};
