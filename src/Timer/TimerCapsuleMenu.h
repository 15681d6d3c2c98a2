#pragma once

#include "Timer/TimerMenuEntry.h"
#include <QList>
#include <QPushButton>
#include <QString>

#include <functional>

class QMenu;

// The capsule pull-down of the floating timer's menu row: a symbol and a label on the floating
// surface, 30 points high; a click opens the menu its entries give.
class TimerCapsuleMenu final : public QPushButton {
    Q_OBJECT
public:
    using Entries = std::function<QList<TimerMenuEntry>()>;
    TimerCapsuleMenu(QString systemImage, const QString& help, Entries entries,
                     QWidget* parent = nullptr, bool surface = true);

    void setLabel(const QString& label);
    QList<TimerMenuEntry> entries() const
    {
        return entries_ ? entries_() : QList<TimerMenuEntry>{};
    }
    // The menu as it would open now (rebuilt on every call).
    QMenu* menu();
    QSize sizeHint() const override;
    // The whole label or nothing: a row too narrow moves the chip, never cuts its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString systemImage_;
    Entries entries_;
    QMenu* menu_ = nullptr;
};
