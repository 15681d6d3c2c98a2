#pragma once

// Fixtures a suite lets one isolated run replace, so an e2e case can prove that the suite
// notices broken data: the file named by "TOLVANE_SELFCHECK_FIXTURES" holds a JSON array of
// {"suite": <suite>, "fixture": <name>, "value": <JSON>} entries. Only names listed in
// `known()` may appear; an unreadable file, a malformed entry or an unknown name ends the run
// with one FAIL line and status 1 before any suite uses a value. Outside an isolated run the
// variable is ignored. Main thread only.

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace SuiteFixtures {

inline const QString environmentKey = QStringLiteral("TOLVANE_SELFCHECK_FIXTURES");

struct Name {
    QString suite;
    QString fixture;
    bool operator==(const Name&) const = default;
};

// Every fixture a run may replace, one block of rows per suite file.
const QList<Name>& known();

struct Parsed {
    // By suite, then fixture name.
    QHash<QString, QHash<QString, QJsonValue>> values;
    // Why the file is refused; empty when it is not.
    QString error;
};
// Reads a fixture file's content against the names a run knows.
Parsed parse(const QByteArray& content, const QList<Name>& names);

// The run's replacement for a suite's fixture, none when the run has none. The first call
// reads the file; a refused file ends the process here.
std::optional<QJsonValue> value(const QString& suite, const QString& fixture);

void resetForTesting();

} // namespace SuiteFixtures
