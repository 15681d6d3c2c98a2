#pragma once

// The floating converter's active currency and typed amount, shared by every view the tool
// makes and kept for the run (never saved), so closing and reopening the panel keeps them.
// Main thread only.

#include <QObject>
#include <QString>

class FloatingCurrencyState final : public QObject {
    Q_OBJECT
public:
    static FloatingCurrencyState& shared();

    const QString& activeCode() const { return activeCode_; }
    const QString& activeAmount() const { return activeAmount_; }
    // Both notify only on a change.
    void setActiveCode(const QString& code);
    void setActiveAmount(const QString& amount);
    // Back to "USD" and "1" (tests only).
    void resetForTesting();

signals:
    void changed();

private:
    QString activeCode_ = QStringLiteral("USD");
    QString activeAmount_ = QStringLiteral("1");
};
