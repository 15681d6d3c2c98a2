#pragma once

// The plain value types every part of the clipboard history shares: what one capture holds,
// the kinds of stored items, the history filter, the rich-text formats, the history lengths and
// the one-line title of a text. Pure values; any thread.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Dates travel and are stored as seconds since 1 January 2001 00:00:00 UTC.
namespace ClipDates {
inline constexpr double unixOffset = 978307200.0;
inline double seconds(const QDateTime& dateTime)
{
    return static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0 - unixOffset;
}
QDateTime dateTime(double seconds);
// The "distant past" a missing stamp stands for.
QDateTime distantPast();
} // namespace ClipDates

// The kind of a stored history item, as this module sees it.
enum class ClipStoredKind { text, image, gif, richText };

// What one pasteboard capture holds.
class ClipPayload {
public:
    enum class Case { text, image, gif, richText };

    static ClipPayload text(const QString& text);
    static ClipPayload image(const QByteArray& bytes);
    static ClipPayload gif(const QByteArray& bytes);
    // `rtf` holds the rich bytes in whichever rich-text format they are.
    static ClipPayload richText(const QByteArray& rtf, const QString& plainText);

    Case kind() const { return case_; }
    // The text of a text payload, the plain text of a rich one, empty otherwise.
    const QString& string() const { return text_; }
    // The bytes of an image, GIF or rich payload, empty for text.
    const QByteArray& bytes() const { return bytes_; }

    // Whether this payload, copied on another device, repeats a stored item: texts compare
    // after normalizing line endings and trimming; bytes compare exactly.
    bool isRemoteRepeat(ClipStoredKind kind, const QString& text,
                        const std::optional<QByteArray>& data) const;

    // Same case and equal values; strings by canonical equivalence.
    bool operator==(const ClipPayload& other) const;

private:
    ClipPayload(Case c, QString text, QByteArray bytes)
        : case_(c), text_(std::move(text)), bytes_(std::move(bytes))
    {}
    Case case_ = Case::text;
    QString text_;
    QByteArray bytes_;
};

// CR LF and CR become LF, then white space is trimmed from both ends.
QString normalizedClipText(const QString& text);
// Unicode canonical equivalence.
bool canonicallyEqual(const QString& a, const QString& b);

enum class ClipFilter { all, pinned };
namespace ClipFilters {
inline const QList<ClipFilter> allCases{ClipFilter::all, ClipFilter::pinned};
QString rawValue(ClipFilter filter);
std::optional<ClipFilter> fromRawValue(const QString& raw);
QString title(ClipFilter filter);
QString symbol(ClipFilter filter);
} // namespace ClipFilters

enum class RichTextFormat { rtf, rtfd, html };
namespace RichTextFormats {
inline const QList<RichTextFormat> allCases{RichTextFormat::rtf, RichTextFormat::rtfd,
                                            RichTextFormat::html};
QString rawValue(RichTextFormat format);
std::optional<RichTextFormat> fromRawValue(const QString& raw);
// The type the format's bytes are written and read under on a pasteboard.
QString typeIdentifier(RichTextFormat format);
QString fileExtension(RichTextFormat format);
// From the first 16 bytes (and the first four for RTFD); RTF when nothing else matches.
RichTextFormat detect(const QByteArray& data);
} // namespace RichTextFormats

// How many unpinned items the history keeps.
enum class ClipboardHistoryLimit { ten = 10, twenty = 20, fifty = 50, oneHundred = 100 };
namespace ClipboardHistoryLimits {
inline constexpr ClipboardHistoryLimit defaultLimit = ClipboardHistoryLimit::fifty;
inline const QList<ClipboardHistoryLimit> allCases{
    ClipboardHistoryLimit::ten, ClipboardHistoryLimit::twenty, ClipboardHistoryLimit::fifty,
    ClipboardHistoryLimit::oneHundred};
inline int count(ClipboardHistoryLimit limit)
{
    return static_cast<int>(limit);
}
std::optional<ClipboardHistoryLimit> fromRawValue(qint64 raw);
QString displayName(ClipboardHistoryLimit limit);
} // namespace ClipboardHistoryLimits

// The start of a text that a card, a row or an assistive tool is given: however long a copy
// is, what is laid out stays small. At most `lines` lines (the line break that ends the last
// one is dropped) and `characters` UTF-16 units, cut between whole user-perceived characters;
// only that far into the text is read. No mark is added: the caller knows whether it cut
// (the answer is shorter than the text).
namespace ClipText {
inline constexpr qsizetype displayCharacters = 2000;
inline constexpr int displayLines = 8;
QString displayPrefix(const QString& text, qsizetype characters = displayCharacters,
                      int lines = displayLines);
} // namespace ClipText

namespace ClipPreview {
// The text on one line: white space runs become one space, "Empty" for no visible text, cut
// after `limit` user-perceived characters with "…".
QString line(const QString& text, int limit);
} // namespace ClipPreview

// The search of the clipboard panels: the text typed, trimmed of spaces and tabs, found
// anywhere in an item's text regardless of case. An empty search finds everything.
namespace ClipSearch {
QString trimmedQuery(const QString& search);
bool matches(const QString& itemText, const QString& search);

// One search prepared for many texts: a key typed over a history of tens of thousands of items
// tests every one of them, so the common case (a query and a text in ASCII) is compared without
// case folding each character; anything else is found exactly as `matches` finds it.
class Query {
public:
    explicit Query(const QString& search = {});
    const QString& text() const { return query_; }
    bool isEmpty() const { return query_.isEmpty(); }
    bool matches(const QString& itemText) const;
    // True when every text this query finds is one `earlier` found too, so its results can be
    // narrowed from the earlier ones instead of looking through everything again.
    bool narrows(const Query& earlier) const;

private:
    QString query_;
    // The query in lower case, when it is all ASCII.
    QByteArray ascii_;
};
} // namespace ClipSearch
