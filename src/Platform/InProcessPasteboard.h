#pragma once

// A pasteboard that lives only in this process: the named pasteboards of every backend and
// the whole pasteboard simulation. It holds several items of any types and counts the reads of
// its content, so a test can tell that a watcher only looked at the change counter.

#include "Platform/Pasteboard.h"

namespace Platform {

class InProcessPasteboardBoard final : public PasteboardBoard {
public:
    explicit InProcessPasteboardBoard(QString name) : name_(std::move(name)) {}

    QString name() const override { return name_; }
    qint64 changeCount() const override { return changeCount_; }
    bool announcesChanges() const override { return true; }
    QStringList types() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    QList<PasteboardItem> items() const override;
    qint64 clearContents() override;
    bool setData(const QByteArray& data, const QString& type) override;
    bool writeItems(const QList<PasteboardItem>& items) override;

    // Calls that read content (types, data or items) since the board was made.
    int contentReads() const { return contentReads_; }

private:
    QString name_;
    QList<PasteboardItem> items_;
    qint64 changeCount_ = 0;
    mutable int contentReads_ = 0;
};

} // namespace Platform
