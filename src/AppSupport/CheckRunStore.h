#pragma once

#include "AppSupport/PrototypeIsolation.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The check, self-check, sample-data and capture modes run only on a scratch store of their own,
// and each decides on it before the run touches a single file: no settings file, no store, no
// scratch home and no sync folder exists yet when a store is refused. A store is refused when
// "APP_STORE" is unset, is, holds or lies inside one of the user's real folders, or could be
// redirected by a link; the refusal is one line on standard output and the mode's status.
namespace CheckRunStore {

struct Mode {
    QString trigger;       // the launch argument, or the environment variable that asks for it
    QByteArray prefix;     // what the mode's lines begin with
    int refusedStatus = 1; // the status a refused run ends with
    // What the mode says when no store is set at all, where it words that its own way.
    QString unsetReason = {};
};

// The modes in the order the launch dispatches them; the first one asked for speaks for the run.
const QList<Mode>& modes();
// The mode this run was started in; none for an ordinary run.
std::optional<Mode> requested();

// The folders a check run must stay out of: every production location (the data folder above
// all) under the real home from the user database, under the home the environment names, and
// under the XDG folders it names.
QStringList realFolders(const QString& realHome, const QString& home,
                        const PrototypeIsolation::Environment& environment);

// Why `store` (the value of "APP_STORE", none when unset or empty) cannot hold a check run; none
// when it can. Only looks: nothing is created or changed. A link anywhere along the path is
// refused, because where a write through it lands is up to the link, not to the path judged here.
std::optional<QString> problem(const std::optional<QString>& store, const QStringList& realFolders);

// The reason for an unset store, the one every mode has printed since the start.
inline const QString unsetReason = QStringLiteral("set APP_STORE to a directory in /tmp");

struct Refusal {
    QByteArray line; // "<prefix> refused: <reason>\n"
    int status;
};
Refusal refusal(const Mode& mode, const QString& reason);
// The refusal of this run: none for an ordinary run or a check run whose store is fit.
std::optional<Refusal> refusalForThisProcess(const QString& realHome);

} // namespace CheckRunStore
