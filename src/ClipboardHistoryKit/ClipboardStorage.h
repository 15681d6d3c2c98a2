#pragma once

// The three size limits of the clipboard history and its retention policy: which items to
// remove so the history keeps its count (and, once approved, its total size), and whether
// enforcing the total size first needs the user's approval. Pinned items are never removed.
// The history model owns the user-defaults keys; these types only turn the stored bytes into
// limits and back. Pure; any thread. One MB is 1,000,000 bytes.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

struct ClipboardStorageLimits {
    qint64 maxCaptureMB = 25;
    qint64 maxSyncMB = 25;
    qint64 maxTotalMB = 500;

    static ClipboardStorageLimits defaults() { return {}; }
    static inline const QList<qint64> captureChoices{5, 10, 25, 50, 100};
    static inline const QList<qint64> syncChoices{5, 10, 25, 50, 100};
    static inline const QList<qint64> totalChoices{100, 250, 500, 1000, 2000};

    static qint64 bytes(qint64 megabytes) { return megabytes * 1'000'000; }
    bool allowsCapture(qint64 size) const { return size <= bytes(maxCaptureMB); }
    bool allowsSync(qint64 size) const { return size <= bytes(maxSyncMB); }

    // The stored form: compact JSON with "maxCaptureMB", "maxSyncMB", "maxTotalMB". Anything
    // that is not exactly that (missing, malformed, a field missing or not a whole number)
    // loads as the defaults, whole.
    static ClipboardStorageLimits load(const QByteArray& stored);
    QByteArray save() const;

    bool operator==(const ClipboardStorageLimits&) const = default;
};

struct ClipboardStoredItem {
    QUuid id;
    qint64 bytes = 0;
    bool isPinned = false;
    QDateTime createdAt;

    bool operator==(const ClipboardStoredItem&) const = default;
};

namespace ClipboardStoragePolicy {

struct Plan {
    QList<QUuid> remove; // oldest first
    qint64 totalBytes = 0;
    qint64 pinnedBytes = 0;
    bool pinnedExceedTotal = false;

    bool operator==(const Plan&) const = default;
};

struct Activation {
    enum class State { needsApproval, active };
    State state = State::active;
    qint64 wouldRemove = 0;
    qint64 totalBytes = 0;

    static Activation active() { return {}; }
    static Activation needsApproval(qint64 wouldRemove, qint64 totalBytes)
    {
        return {State::needsApproval, wouldRemove, totalBytes};
    }
    bool isActive() const { return state == State::active; }
    bool operator==(const Activation&) const = default;
};

Plan plan(const QList<ClipboardStoredItem>& items, qint64 countLimit, qint64 totalLimitBytes,
          bool enforceTotal);
Activation activation(const QList<ClipboardStoredItem>& items, qint64 countLimit,
                      qint64 totalLimitBytes, bool alreadyActive);
// The same answer, for a history not yet activated, from its two plans (the count limit alone,
// and with the total enforced) and the size of all its items: for a history whose plans are
// worked out where the items are kept.
Activation activation(const Plan& countOnly, const Plan& enforced, qint64 totalBytes);
// A decimal file size as people read it: "Zero KB", "1 byte", "999 bytes", "12 KB", "1.5 MB",
// "2.35 GB".
QString formatted(qint64 bytes);

} // namespace ClipboardStoragePolicy
