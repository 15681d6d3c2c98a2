#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class Pill;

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
