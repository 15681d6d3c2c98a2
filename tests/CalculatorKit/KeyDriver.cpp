// Reads key scripts from standard input, one calculation a line, and writes what the engine
// shows after each: the display, the expression line, the last tape line's result and
// "errored" when the engine showed Error after any key before the last, separated by tabs. A line
// may begin with settings: "radians", "places=N" (any integer, as a damaged preferences file could
// hold). The scripts are KeySequence's: "9 √x x² − 3 =". The reference check (reference_check.py)
// drives the engine through this program.

#include "KeySequence.h"

#include "CalculatorKit/CalculatorEngine.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <iostream>
#include <string>

int main()
{
    std::ios::sync_with_stdio(false);
    std::string line;
    QTextStream out(stdout);
    while (std::getline(std::cin, line)) {
        CalculatorEngine engine;
        QStringList keys;
        for (const QString& token :
             QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (token == u"radians") {
                engine.setAngleUnit(CalculatorEngine::AngleUnit::radians);
            } else if (token.startsWith(QLatin1String("places="))) {
                engine.setDecimalPlaces(token.mid(7).toInt());
            } else {
                keys << token;
            }
        }
        QString unknown;
        bool erroredBefore = false;
        for (qsizetype i = 0; i < keys.size() && unknown.isEmpty(); ++i) {
            if (engine.isErrored()) {
                erroredBefore = true;
            }
            KeySequence::apply(engine, keys[i], &unknown);
        }
        if (!unknown.isEmpty()) {
            out << "unknown key " << unknown << '\n';
            out.flush();
            continue;
        }
        const QString tape = engine.tape().isEmpty() ? QString() : engine.tape().last().result();
        out << engine.display() << '\t' << engine.expression() << '\t' << tape << '\t'
            << (erroredBefore ? "errored" : "") << '\n';
        out.flush();
    }
    return 0;
}
