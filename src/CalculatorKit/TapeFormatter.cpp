#include "CalculatorKit/TapeFormatter.h"

QString TapeFormatter::text(const QList<TapeEntry>& tape)
{
    QString text;
    for (qsizetype i = 0; i < tape.size(); ++i) {
        if (i > 0) {
            text += QLatin1String("\n\n");
        }
        text += tape[i].expression();
        text += QLatin1String("\n--------\n");
        text += tape[i].result();
    }
    return text;
}
