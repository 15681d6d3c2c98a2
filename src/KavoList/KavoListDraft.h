#pragma once

// The New Item editor's state, owned by the floating Kavo List tab for as long as it lives:
// whether the editor is open, a picture taken in place of text, the shortcut typed, the status
// note, the drop highlight, and the bytes of a formatted paste into the empty editor, so an
// unchanged paste is saved byte for byte. The text itself lives in the editor's text view,
// which the draft holds weakly. Every setter tells observers only of a change. Main thread.

#include "ClipboardHistoryKit/ClipValues.h"
#include "KavoList/KavoListTextView.h"
#include "KavoListKit/TextReplacement.h"
#include "Platform/RichText.h"

#include <QObject>
#include <QPointer>

#include <optional>

class KavoListDraft final : public QObject {
    Q_OBJECT
public:
    struct Image {
        enum class Kind { still, gif };
        Kind kind = Kind::still;
        QByteArray bytes;
        // The type identifier of a still image's bytes.
        QString type;
        bool isGIF() const { return kind == Kind::gif; }
        bool operator==(const Image&) const = default;
    };

    explicit KavoListDraft(QObject* parent = nullptr) : QObject(parent) {}

    bool isOpen() const { return isOpen_; }
    void setOpen(bool open);
    const std::optional<Image>& image() const { return image_; }
    void setImage(const std::optional<Image>& image);
    const QString& shortcut() const { return shortcut_; }
    void setShortcut(const QString& shortcut);
    bool isTargeted() const { return isTargeted_; }
    void setTargeted(bool targeted);
    const std::optional<QString>& note() const { return note_; }
    void setNote(const std::optional<QString>& note);
    KavoListTextView* textView() const { return textView_; }
    void setTextView(KavoListTextView* view);
    const std::optional<QByteArray>& pastedRich() const { return pastedRich_; }
    qint64 textRevision() const { return textRevision_; }
    void bumpTextRevision();

    // Back to an empty, closed draft; the text view (when still there) is emptied.
    void reset();
    // Puts pasted or dropped content into the draft, or into the text view at the selection.
    void take(const ClipPayload& payload);
    bool canSave() const;
    // The new item, not yet inserted; none when there is nothing to save.
    std::optional<TextReplacement> makeItem(const QDateTime& now) const;

    // The view's whole content with its attributes.
    static Platform::AttributedText content(const KavoListTextView& view);

signals:
    void changed();
    void openChanged();
    void imageChanged();
    void textRevisionChanged();

private:
    bool isOpen_ = false;
    std::optional<Image> image_;
    QString shortcut_;
    bool isTargeted_ = false;
    std::optional<QString> note_;
    QPointer<KavoListTextView> textView_;
    std::optional<QByteArray> pastedRich_;
    std::optional<Platform::AttributedText> pastedRichSnapshot_;
    qint64 textRevision_ = 0;
};
