#pragma once

// The copyable text of a paper tape, used by both skins' "copy tape"
// actions: each entry is its expression, "\n--------\n" and its result, and entries are
// separated by a blank line. An empty tape gives an empty text.

#include "CalculatorKit/TapeEntry.h"

#include <QList>
#include <QString>

class TapeFormatter final {
public:
    TapeFormatter() = delete;

    static QString text(const QList<TapeEntry>& tape);
};
