#pragma once

#include <QAbstractButton>

// The large square button of the sound panels: a symbol over a title, in the tool's highlight
// colour when highlighted, else a faint fill that grows a little under the pointer.
class SoundUtilityButton final : public QAbstractButton {
    Q_OBJECT
public:
    SoundUtilityButton(QWidget* parent = nullptr);
    // Changes what the button shows (the on/off button follows the mode).
    void setLook(const QString& title, const QString& systemImage, bool highlighted,
                 const QString& help);

    QString title() const { return title_; }
    QString systemImage() const { return systemImage_; }
    bool isHighlighted() const { return highlighted_; }
    bool isHovering() const { return hovering_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString title_;
    QString systemImage_;
    bool highlighted_ = false;
    bool hovering_ = false;
};
