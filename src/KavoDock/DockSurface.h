#pragma once

#include <QWidget>

// The glass plate behind a strip of cards.
class DockSurface final : public QWidget {
    Q_OBJECT
public:
    explicit DockSurface(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
