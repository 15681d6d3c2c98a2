#pragma once

// The pasteboards of a desktop session: the general one is the X11 CLIPBOARD selection through
// QClipboard, the named ones live in this process.
//
// The change counter moves when the toolkit tells of a change made by another client and once
// for each of our own writes; the notice that echoes our own write (we own the selection then)
// moves nothing. Content is only read when someone asks for it.

#include "Platform/InProcessPasteboard.h"
#include "Platform/Pasteboard.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>

class QMimeData;

namespace Platform::linux_backend {

class QtClipboardBoard final : public QObject, public PasteboardBoard {
    Q_OBJECT
public:
    QtClipboardBoard();

    QString name() const override { return Pasteboard::generalName; }
    qint64 changeCount() const override;
    bool announcesChanges() const override;
    QStringList types() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    QList<PasteboardItem> items() const override;
    qint64 clearContents() override;
    bool setData(const QByteArray& data, const QString& type) override;
    bool writeItems(const QList<PasteboardItem>& items) override;

private:
    // Connects to the toolkit's clipboard once a GUI application exists.
    bool attach() const;
    void noticeChange();
    const QMimeData* mimeData() const;
    void publish();

    mutable bool attached_ = false;
    mutable std::optional<bool> hasSelectionNotices_;
    bool writing_ = false;
    qint64 changeCount_ = 0;
    // What we offer since our last clear, by type identifier, in order.
    PasteboardItem offered_;
};

class QtClipboardPasteboard final : public Pasteboard {
public:
    PasteboardBoard& general() override { return general_; }
    PasteboardBoard& named(const QString& name) override;

private:
    QtClipboardBoard general_;
    std::map<QString, std::unique_ptr<InProcessPasteboardBoard>> named_;
};

} // namespace Platform::linux_backend
