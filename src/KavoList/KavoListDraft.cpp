#include "KavoList/KavoListDraft.h"

#include "Clipboard/ClipboardMonitor.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace {

QString withoutAttachmentMarks(QString text)
{
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

// The pictures laid into the text (as PNG, under the names the text gives them).
QList<Platform::RtfdContainer::Attachment> attachments(const QTextDocument& document)
{
    QList<Platform::RtfdContainer::Attachment> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            const QString name = fragment.charFormat().toImageFormat().name();
            const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
            QImage image = resource.value<QImage>();
            if (image.isNull())
                image = QImage::fromData(resource.toByteArray());
            QByteArray png;
            if (!image.isNull()) {
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
            }
            found << Platform::RtfdContainer::Attachment{
                QStringLiteral("Attachment %1.png").arg(found.size() + 1), png};
        }
    }
    return found;
}

} // namespace

void KavoListDraft::setOpen(bool open)
{
    if (open == isOpen_)
        return;
    isOpen_ = open;
    emit openChanged();
    emit changed();
}

void KavoListDraft::setImage(const std::optional<Image>& image)
{
    if (image == image_)
        return;
    image_ = image;
    emit imageChanged();
    emit changed();
}

void KavoListDraft::setShortcut(const QString& shortcut)
{
    if (shortcut == shortcut_)
        return;
    shortcut_ = shortcut;
    emit changed();
}

void KavoListDraft::setTargeted(bool targeted)
{
    if (targeted == isTargeted_)
        return;
    isTargeted_ = targeted;
    emit changed();
}

void KavoListDraft::setNote(const std::optional<QString>& note)
{
    if (note == note_)
        return;
    note_ = note;
    emit changed();
}

void KavoListDraft::setTextView(KavoListTextView* view)
{
    if (view == textView_)
        return;
    textView_ = view;
    emit changed();
}

void KavoListDraft::bumpTextRevision()
{
    ++textRevision_;
    emit textRevisionChanged();
    emit changed();
}

void KavoListDraft::reset()
{
    setOpen(false);
    setImage(std::nullopt);
    setShortcut(QString());
    setTargeted(false);
    setNote(std::nullopt);
    pastedRich_.reset();
    pastedRichSnapshot_.reset();
    if (textView_)
        textView_->clear();
    bumpTextRevision();
}

Platform::AttributedText KavoListDraft::content(const KavoListTextView& view)
{
    return Platform::AttributedText::fromDocument(*view.document());
}

void KavoListDraft::take(const ClipPayload& payload)
{
    setNote(std::nullopt);
    switch (payload.kind()) {
    case ClipPayload::Case::text:
        setImage(std::nullopt);
        if (textView_)
            textView_->textCursor().insertText(payload.string());
        bumpTextRevision();
        return;
    case ClipPayload::Case::image:
        setImage(Image{Image::Kind::still, payload.bytes(),
                       ClipboardMonitor::imageType(payload.bytes())});
        return;
    case ClipPayload::Case::gif:
        setImage(Image{Image::Kind::gif, payload.bytes(), {}});
        return;
    case ClipPayload::Case::richText: {
        setImage(std::nullopt);
        if (!textView_)
            return;
        const bool wasEmpty = textView_->document()->isEmpty();
        const bool inserted = textView_->insertRich(payload.bytes());
        if (wasEmpty && inserted) {
            pastedRich_ = payload.bytes();
            pastedRichSnapshot_ = content(*textView_);
        }
        bumpTextRevision();
        return;
    }
    }
}

bool KavoListDraft::canSave() const
{
    if (image_)
        return true;
    const QString text = textView_ ? textView_->toPlainText() : QString();
    return !withoutAttachmentMarks(text).trimmed().isEmpty();
}

std::optional<TextReplacement> KavoListDraft::makeItem(const QDateTime& now) const
{
    const QString shortcut = shortcut_.trimmed();
    if (image_) {
        const QString type = image_->isGIF() ? KavoListTypes::gif : image_->type;
        return TextReplacement::image(shortcut, image_->bytes, type, now);
    }
    if (!textView_)
        return std::nullopt;
    const Platform::AttributedText current = content(*textView_);
    // Saved as typed: leading and trailing blanks stay.
    const QString phrase = withoutAttachmentMarks(textView_->toPlainText());
    if (phrase.trimmed().isEmpty())
        return std::nullopt;
    TextReplacement item = TextReplacement::text(shortcut, phrase, now);
    if (pastedRich_ && pastedRichSnapshot_ && *pastedRichSnapshot_ == current) {
        item.richTextData = pastedRich_;
        return item;
    }
    if (textView_->hasFormatting()) {
        const QByteArray rtf = Platform::RichText::writeRtf(current);
        const auto pictures = attachments(*textView_->document());
        QByteArray rich = rtf;
        if (!pictures.isEmpty())
            rich = Platform::RichText::writeRtfdContainer({rtf, pictures});
        if (!rich.isEmpty())
            item.richTextData = rich;
    }
    return item;
}
