#include "KavoList/KavoListTextView.h"

#include "Clipboard/ClipboardMonitor.h"
#include "KavoList/KavoListContentReader.h"
#include "Platform/FilePromises.h"
#include "Platform/InProcessPasteboard.h"
#include "Platform/Platform.h"
#include "Platform/RichText.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextDocumentFragment>

QStringList KavoListTextView::readablePasteboardTypes()
{
    using namespace Platform::PasteboardTypes;
    return {plainText, rtf,  flatRtfd, html, png, tiff, fileUrl, QStringLiteral("public.url"),
            gif,       jpeg, heic};
}

void KavoListTextView::fill(Platform::PasteboardBoard& board, const QMimeData& mime)
{
    board.clearContents();
    if (mime.hasText())
        board.setString(mime.text());
    for (const QString& format : mime.formats()) {
        // A promise is asked for only by a drop (`receivePromise`): reading it as data would
        // have its source save where nobody asked.
        if (format == QLatin1String("text/plain") ||
            format.startsWith(QLatin1String("text/plain;")) ||
            format == Platform::FilePromises::dragType())
            continue;
        board.setData(mime.data(format), Platform::PasteboardTypes::typeIdentifier(format));
    }
}

KavoListTextView::KavoListTextView(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setUndoRedoEnabled(true);
    setAccessibleName(QStringLiteral("New item content"));
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    document()->setDocumentMargin(0);
    setViewportMargins(4, 6, 4, 6);
    // The source of a promised file is learnt as its drag comes in, before any drop.
    if (Platform::installed().filePromises)
        Platform::filePromises().watchDrops();
    connect(this, &QTextEdit::textChanged, this, [this] {
        // An emptied view holds no formatted paste any more: what is typed next is plain.
        if (document()->isEmpty())
            hasFormatting_ = false;
        if (onChange)
            onChange();
    });
}

void KavoListTextView::note(const std::optional<QString>& text)
{
    if (onNote)
        onNote(text);
}

void KavoListTextView::targeted(bool on)
{
    if (onTargeted)
        onTargeted(on);
}

void KavoListTextView::take(const Platform::PasteboardBoard& pasteboard)
{
    if (const auto payload = KavoListContentReader::immediate(pasteboard)) {
        if (onPayload)
            onPayload(*payload);
        return;
    }
    const auto link = KavoListContentReader::gifLink(pasteboard);
    if (!link) {
        ++beeps_;
        QApplication::beep();
        return;
    }
    note(gettingGIF);
    const std::optional<ClipPayload> fallback = ClipboardMonitor::capture(pasteboard);
    QPointer<KavoListTextView> self(this);
    KavoListContentReader::fetchGIF(*link, this, [self, fallback](const QByteArray& bytes) {
        if (!self)
            return;
        if (bytes.isEmpty()) {
            self->deliverLate(fallback);
            return;
        }
        self->note(std::nullopt);
        if (self->onPayload)
            self->onPayload(ClipPayload::gif(bytes));
    });
}

void KavoListTextView::deliverLate(const std::optional<ClipPayload>& payload)
{
    if (!payload) {
        note(unreadable);
        return;
    }
    note(std::nullopt);
    if (onPayload)
        onPayload(*payload);
}

bool KavoListTextView::insertRich(const QByteArray& bytes)
{
    using Kind = Platform::RichTextFormat::Kind;
    std::optional<Platform::AttributedText> text;
    switch (Platform::RichTextFormat::detect(bytes)) {
    case Kind::rtfd:
        text = Platform::RichText::readRtfd(bytes);
        break;
    case Kind::html:
        text = Platform::RichText::readHtml(bytes);
        break;
    case Kind::rtf:
        text = Platform::RichText::readRtf(bytes);
        break;
    }
    if (!text)
        return false;
    QTextDocument decoded;
    text->fillDocument(decoded);
    hasFormatting_ = true;
    textCursor().insertFragment(QTextDocumentFragment(&decoded));
    // Inserting into an empty view may have emptied the flag's reason on the way.
    hasFormatting_ = true;
    return true;
}

void KavoListTextView::pasteAsPlainText()
{
    if (!general_)
        return;
    if (const auto text = general_->string(); text && onPayload)
        onPayload(ClipPayload::text(*text));
}

void KavoListTextView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (onCancel)
            onCancel();
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_V:
            if (general_)
                take(*general_);
            event->accept();
            return;
        case Qt::Key_C:
            copy();
            event->accept();
            return;
        case Qt::Key_X:
            cut();
            event->accept();
            return;
        case Qt::Key_A:
            selectAll();
            event->accept();
            return;
        case Qt::Key_Z:
            undo();
            event->accept();
            return;
        default:
            break;
        }
    }
    if (modifiers == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) &&
        event->key() == Qt::Key_V) {
        pasteAsPlainText();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

bool KavoListTextView::canInsertFromMimeData(const QMimeData*) const
{
    // Whatever it is, `take` decides (and beeps at what it cannot use).
    return true;
}

void KavoListTextView::insertFromMimeData(const QMimeData* source)
{
    if (!source)
        return;
    Platform::InProcessPasteboardBoard board(QStringLiteral("paste"));
    fill(board, *source);
    take(board);
}

void KavoListTextView::dragEnterEvent(QDragEnterEvent* event)
{
    targeted(true);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void KavoListTextView::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void KavoListTextView::dragLeaveEvent(QDragLeaveEvent* event)
{
    targeted(false);
    event->accept();
}

void KavoListTextView::dropEvent(QDropEvent* event)
{
    targeted(false);
    const QMimeData* mime = event->mimeData();
    // A picture another program only promises comes once its source saved it.
    if (mime && !event->source() && Platform::FilePromises::offersOnlyPromise(*mime)) {
        note(gettingImage);
        QPointer<KavoListTextView> self(this);
        KavoListContentReader::receivePromise(this,
                                              [self](const std::optional<ClipPayload>& payload) {
                                                  if (self)
                                                      self->deliverLate(payload);
                                              });
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    if (mime)
        insertFromMimeData(mime);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
