// Rich text for Tolvane's previews and stores. Qt reads neither RTF nor the flat RTFD container,
// so this is our own reader and writer of both; HTML goes through QTextDocument with every
// resource load refused. Everything handed in here may come from the clipboard history, a snippet
// or another machine, so every reader caps its input before decoding, bounds its nesting and
// gives an empty result instead of failing loudly.
//
// Pure Qt and main-thread agnostic: no system service is involved, so there is no simulation.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace Platform {

// The character attributes Tolvane keeps of rich text. An absent colour means "the default":
// an absent foreground is drawn in the label colour of whatever shows the text.
struct TextAttributes {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::optional<double> pointSize;
    std::optional<QColor> foreground;
    std::optional<QColor> background;

    bool operator==(const TextAttributes&) const = default;
};

struct TextRun {
    qsizetype start = 0;
    qsizetype length = 0;
    TextAttributes attributes;

    bool operator==(const TextRun&) const = default;
};

// A text with runs of attributes covering it without gaps; paragraphs end in "\n". Adjacent
// runs with equal attributes are always merged, so two equal texts compare equal.
class AttributedText {
public:
    AttributedText() = default;
    explicit AttributedText(const QString& plain, const TextAttributes& attributes = {});

    const QString& text() const { return text_; }
    const QList<TextRun>& runs() const { return runs_; }
    bool isEmpty() const { return text_.isEmpty(); }

    void append(const QString& part, const TextAttributes& attributes);
    // The first `length` characters with their attributes.
    AttributedText left(qsizetype length) const;
    // The attributes at a character index (the defaults outside the text).
    TextAttributes attributesAt(qsizetype index) const;
    // Replaces the attributes of every run; `change` sees and edits each run's attributes.
    template <typename Change> void changeAttributes(Change&& change)
    {
        for (TextRun& run : runs_)
            change(run.attributes);
        mergeRuns();
    }

    // A document for showing the text; absent colours stay unset so the palette decides.
    void fillDocument(QTextDocument& document) const;
    static AttributedText fromDocument(const QTextDocument& document);

    bool operator==(const AttributedText&) const = default;

private:
    void mergeRuns();

    QString text_;
    QList<TextRun> runs_;
};

// The three kinds of rich text the clipboard and snippets store.
struct RichTextFormat {
    enum class Kind { rtf, rtfd, html };
    // Looks at the first 16 bytes only: "{\rtf" is RTF, "rtfd" the flat RTFD container, "<"
    // HTML, anything else is taken for RTF. Never fails.
    static Kind detect(const QByteArray& data);
};

// A QTextDocument that loads nothing: no image, style sheet or other resource is fetched from
// the disk or the network, whatever the HTML names. Refused loads are counted.
class RefusingTextDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;
    int refusedLoads() const { return refusedLoads_; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    int refusedLoads_ = 0;
};

// The flat RTFD container: the RTF text and its attachments (images) by file name.
// Layout: "rtfd", a 32-bit little-endian version (0) and entry count, then per entry a 32-bit
// name length, the UTF-8 name, a 32-bit data length and the data. The text is "TXT.rtf".
struct RtfdContainer {
    struct Attachment {
        QString name;
        QByteArray data;
        bool operator==(const Attachment&) const = default;
    };
    QByteArray rtf;
    QList<Attachment> attachments;

    bool operator==(const RtfdContainer&) const = default;
};

namespace RichText {

// Inputs above this size are refused before any decoding.
inline constexpr qsizetype maxInputBytes = 8 * 1024 * 1024;
// RTF nested deeper than this is refused as a whole: real documents stay far below it.
inline constexpr int maxGroupDepth = 128;
// HTML elements nested deeper than this lose their tags (not their text) before the import.
inline constexpr int maxHtmlDepth = 128;
// More entries than this make the container unreadable.
inline constexpr int maxRtfdEntries = 1024;

// With a `maxLength` of 0 or more the reading stops once that many characters are read, and
// the result is exactly the first `maxLength` characters (with their attributes) of the whole
// reading: a preview that shows only the start of a large copy reads only that start.
std::optional<AttributedText> readRtf(const QByteArray& data, qsizetype maxLength = -1);
QByteArray writeRtf(const AttributedText& text);

std::optional<RtfdContainer> readRtfdContainer(const QByteArray& data);
QByteArray writeRtfdContainer(const RtfdContainer& container);
// The text of a flat RTFD container (its attachments are not part of the text).
std::optional<AttributedText> readRtfd(const QByteArray& data, qsizetype maxLength = -1);

// HTML read as UTF-8 with every resource refused; nullopt only for oversized input. With a
// `maxLength` of 0 or more only a start of the page is parsed, grown until it gives more than
// that many characters, and the result is its first `maxLength` characters: a preview of a page
// of megabytes parses no more than it shows. (A start that ends inside an element that a later
// part closes reads as the whole page does, up to those characters, with the element's look.)
std::optional<AttributedText> readHtml(const QByteArray& data, qsizetype maxLength = -1);

} // namespace RichText
} // namespace Platform
