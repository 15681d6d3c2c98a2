#pragma once

// Two captured frames side by side as two computers joined by the sync folder's cloud: the
// welcome's sync demo. Drawn, not laid out (`paint`), so a scene can paint it into its own area.

#include <QPainter>
#include <QString>
#include <QWidget>

class DevicesDemo final : public QWidget {
    Q_OBJECT
public:
    DevicesDemo(QString mac, QString otherMac, QWidget* parent = nullptr);
    // The drawn size of a frame of `size` points in at most `room`: never above 1.4 times.
    static QSizeF deviceSize(QSizeF size, QSizeF room);
    static void paint(QPainter& p, const QRectF& area, const QString& mac, const QString& otherMac,
                      bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mac_;
    QString otherMac_;
};
