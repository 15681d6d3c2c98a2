#pragma once

// The ids of clipboard records the user deleted or cleared, kept in "ClipboardDeletions.json"
// in the data directory, so that another device still listing them never brings them back.
// At most 5,000 ids for at most 90 days; the oldest go first. Main thread only.

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

class ClipboardDeletions {
public:
    static inline const QString fileName = QStringLiteral("ClipboardDeletions.json");
    static constexpr int maximumCount = 5000;
    static constexpr int keptDays = 90;

    // Reads the file at `path`; an unreadable one counts as empty and is moved aside by the
    // first write.
    explicit ClipboardDeletions(QString path);

    void record(const QList<QUuid>& ids, const QDateTime& now);
    // The ids still remembered at `now`.
    QSet<QUuid> ids(const QDateTime& now) const;
    const QString& path() const { return path_; }
    // The file stood there but did not read or decode: the deletions it held are forgotten.
    bool isForgotten() const { return forgotten_; }

private:
    void trim(const QDateTime& now);
    void save() const;

    QString path_;
    QHash<QUuid, QDateTime> deletedAt_;
    bool forgotten_ = false;
};
