#pragma once

#include <QAbstractButton>

#include <functional>

// The capsule button of the floating timer's main row: a symbol and a title, filled with the
// tool's accent while prominent (the main button) and with a faint wash otherwise (Reset).
// While disabled its fill is dimmed to 40 % and its words are dimmer, still readable (drawn
// whole at 40 % over the clear panel they were all but gone). Its capsule is a hit
// region of the panel.
class LabeledTimerButton final : public QAbstractButton {
    Q_OBJECT
public:
    LabeledTimerButton(bool prominent, std::function<void()> action, QWidget* parent = nullptr);

    // Title, symbol, help and whether it acts, as the main row decides on each refresh.
    void setContent(const QString& systemImage, const QString& title, const QString& help,
                    bool enabled);
    QString systemImage() const { return systemImage_; }
    bool isProminent() const { return prominent_; }
    // The colour of the title and symbol.
    QColor foreground() const;
    // How strongly the fill shows.
    double opacity() const { return isEnabled() ? 1.0 : 0.4; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // The capsule's fill over the frosted layer and the ink of its words.
    struct Look {
        QColor fill;
        QColor ink;
    };
    Look look() const;
    QFont titleFont() const;
    int glyphSize() const { return prominent_ ? 17 : 14; }

    bool prominent_;
    QString systemImage_;
};
