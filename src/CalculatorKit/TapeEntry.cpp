#include "CalculatorKit/TapeEntry.h"

TapeEntry::TapeEntry(const QUuid& id, const QString& expression, const QString& result)
    : m_id(id), m_expression(expression), m_result(result)
{}

TapeEntry::TapeEntry(const QString& expression, const QString& result)
    : TapeEntry(QUuid::createUuid(), expression, result)
{}
