#pragma once

// The New Item editor's text view. Every paste and drop goes through `take`, which reads the
// pasteboard (KavoListContentReader) and reports what it found through `onPayload`: text at the
// cursor, formatted text, a picture or a GIF, at once or, for a linked GIF, once it arrived
// (with a note meanwhile). It knows nothing of the draft: the editor wires the callbacks to
// it. Ctrl+V, Ctrl+C, Ctrl+X, Ctrl+A and Ctrl+Z work without a menu; Escape cancels.
// Main thread only.

#include "ClipboardHistoryKit/ClipValues.h"
#include "Platform/Pasteboard.h"

#include <QStringList>
#include <QTextEdit>

#include <functional>
#include <optional>

class KavoListTextView : public QTextEdit {
    Q_OBJECT
public:
    static inline const QString gettingGIF = QString::fromUtf8("Getting the GIF…");
    static inline const QString gettingImage = QString::fromUtf8("Getting the image…");
    static inline const QString unreadable =
        QStringLiteral("Couldn't read that. Try copying it instead.");

    // The types the view reads from a paste or a drop, in order of preference.
    static QStringList readablePasteboardTypes();
    // A pasteboard holding what a paste or drop carries (each format under its type).
    static void fill(Platform::PasteboardBoard& board, const QMimeData& mime);

    explicit KavoListTextView(QWidget* parent = nullptr);

    std::function<void(const ClipPayload&)> onPayload;
    std::function<void(const std::optional<QString>&)> onNote;
    std::function<void(bool)> onTargeted;
    std::function<void()> onChange;
    std::function<void()> onCancel;

    // Where Ctrl+V reads from (the app's clipboard); none pastes nothing.
    void setGeneralPasteboard(Platform::PasteboardBoard* board) { general_ = board; }
    bool hasFormatting() const { return hasFormatting_; }

    // Reads a pasted or dropped pasteboard and reports what it holds.
    void take(const Platform::PasteboardBoard& pasteboard);
    // Inserts RTF, RTFD or HTML bytes as formatted text at the selection; false when they
    // cannot be read (nothing changes then).
    bool insertRich(const QByteArray& bytes);
    // Pastes only the plain text of the app's clipboard.
    void pasteAsPlainText();
    // True once something was beeped at (nothing usable was pasted or dropped).
    int beeps() const { return beeps_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void deliverLate(const std::optional<ClipPayload>& payload);
    void note(const std::optional<QString>& text);
    void targeted(bool on);

    Platform::PasteboardBoard* general_ = nullptr;
    bool hasFormatting_ = false;
    int beeps_ = 0;
};
