#pragma once

// One line of the calculator's paper tape: a completed calculation, or a
// function applied while no operator was pending, with its result exactly as displayed.
// `CalculatorEngine` writes them; the skins list them and `TapeFormatter` turns them into
// copyable text. Immutable once made.

#include <QString>
#include <QUuid>

class TapeEntry {
public:
    TapeEntry(const QUuid& id, const QString& expression, const QString& result);
    // An entry with a new random id.
    TapeEntry(const QString& expression, const QString& result);

    const QUuid& id() const noexcept { return m_id; }
    // The calculation, such as "(2 + 3) × 4" or "√(9)".
    const QString& expression() const noexcept { return m_expression; }
    // The result as it was displayed, such as "20".
    const QString& result() const noexcept { return m_result; }

    friend bool operator==(const TapeEntry&, const TapeEntry&) = default;

private:
    QUuid m_id;
    QString m_expression;
    QString m_result;
};
