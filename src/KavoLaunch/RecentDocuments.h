#pragma once

#include "Files/FileEntry.h"

#include <QObject>

#include <optional>

namespace Platform {
struct RecentFile;
}

// The time range of Recent Documents.
enum class RecentRange { day, week, month, quarter, all };

namespace RecentRanges {
const QList<RecentRange>& all();
QString rawValue(RecentRange range);
std::optional<RecentRange> fromRawValue(const QString& raw);
QString title(RecentRange range);
// Seconds before now where the range begins; none for "All available".
std::optional<qint64> seconds(RecentRange range);
} // namespace RecentRanges

// The documents the user opened within the chosen range, newest opened first, each of one of
// seven file kinds, for KavoLaunch's Recent Documents. It follows the desktop's record of
// recently opened files under the real home; the range's start is taken at each rebuild, so a
// long run keeps "Last 24 hours" at 24 hours. Main thread only.
class RecentDocuments : public QObject {
    Q_OBJECT
public:
    enum class Status { idle, searching, ready, unavailable };
    static inline const QString rangeKey = QStringLiteral("kavoLaunch.recentRange");
    static constexpr int maximumEntries = 200;
    static constexpr int maximumLooked = 2000;

    explicit RecentDocuments(QObject* parent = nullptr);

    const QList<FileEntry>& entries() const { return entries_; }
    QList<FileEntry> entries(std::optional<FileCategory> category) const;
    int count(FileCategory category) const;
    QList<FileCategory> presentKinds() const;
    Status status() const { return status_; }
    RecentRange range() const { return range_; }
    void setRange(RecentRange range);
    const std::optional<QList<FileEntry>>& testEntries() const { return testEntries_; }
    void setTestEntries(const std::optional<QList<FileEntry>>& entries);

    void start();
    void stop();
    bool isLive() const { return live_; }

    static const QList<FileCategory>& kinds();
    // The recent entries of the record's files (its newest-first order), as a rebuild makes
    // them: under `home`, outside its dot folders, existing, not folders, of the seven kinds,
    // used at or after `since`.
    static QList<FileEntry> entries(const QList<Platform::RecentFile>& files, const QString& home,
                                    const std::optional<QDateTime>& since);
    static QList<FileEntry> newestFirst(QList<FileEntry> entries);

signals:
    void changed();

private:
    void rebuild();
    void restart();
    void setEntries(const QList<FileEntry>& entries, Status status);

    QList<FileEntry> entries_;
    Status status_ = Status::idle;
    RecentRange range_ = RecentRange::month;
    std::optional<QList<FileEntry>> testEntries_;
    bool live_ = false;
    QMetaObject::Connection connection_;
};
