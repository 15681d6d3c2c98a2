#include "ClipboardHistoryKit/ClipValues.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <cmath>

namespace ClipDates {

QDateTime dateTime(double seconds)
{
    if (!std::isfinite(seconds))
        return {};
    const double msecs = std::round((seconds + unixOffset) * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecs), Qt::UTC);
}

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

} // namespace ClipDates

ClipPayload ClipPayload::text(const QString& text)
{
    return ClipPayload(Case::text, text, {});
}

ClipPayload ClipPayload::image(const QByteArray& bytes)
{
    return ClipPayload(Case::image, {}, bytes);
}

ClipPayload ClipPayload::gif(const QByteArray& bytes)
{
    return ClipPayload(Case::gif, {}, bytes);
}

ClipPayload ClipPayload::richText(const QByteArray& rtf, const QString& plainText)
{
    return ClipPayload(Case::richText, plainText, rtf);
}

QString normalizedClipText(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result.trimmed();
}

bool canonicallyEqual(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    return a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

bool ClipPayload::isRemoteRepeat(ClipStoredKind kind, const QString& text,
                                 const std::optional<QByteArray>& data) const
{
    switch (case_) {
    case Case::text:
        if (kind != ClipStoredKind::text && kind != ClipStoredKind::richText)
            return false;
        return canonicallyEqual(normalizedClipText(text_), normalizedClipText(text));
    case Case::image:
        return kind == ClipStoredKind::image && data && *data == bytes_;
    case Case::gif:
        return kind == ClipStoredKind::gif && data && *data == bytes_;
    case Case::richText: {
        if (kind != ClipStoredKind::richText)
            return false;
        if (data && *data == bytes_)
            return true;
        const QString mine = normalizedClipText(text_);
        return !mine.isEmpty() && canonicallyEqual(mine, normalizedClipText(text));
    }
    }
    return false;
}

bool ClipPayload::operator==(const ClipPayload& other) const
{
    return case_ == other.case_ && bytes_ == other.bytes_ && canonicallyEqual(text_, other.text_);
}

namespace ClipFilters {

QString rawValue(ClipFilter filter)
{
    return filter == ClipFilter::all ? QStringLiteral("all") : QStringLiteral("pinned");
}

std::optional<ClipFilter> fromRawValue(const QString& raw)
{
    for (auto filter : allCases) {
        if (rawValue(filter) == raw)
            return filter;
    }
    return std::nullopt;
}

QString title(ClipFilter filter)
{
    return filter == ClipFilter::all ? QStringLiteral("All") : QStringLiteral("Pinned");
}

QString symbol(ClipFilter filter)
{
    return filter == ClipFilter::all ? QStringLiteral("clock") : QStringLiteral("pin");
}

} // namespace ClipFilters

namespace RichTextFormats {

QString rawValue(RichTextFormat format)
{
    switch (format) {
    case RichTextFormat::rtf:
        return QStringLiteral("rtf");
    case RichTextFormat::rtfd:
        return QStringLiteral("rtfd");
    case RichTextFormat::html:
        return QStringLiteral("html");
    }
    return {};
}

std::optional<RichTextFormat> fromRawValue(const QString& raw)
{
    for (auto format : allCases) {
        if (rawValue(format) == raw)
            return format;
    }
    return std::nullopt;
}

QString typeIdentifier(RichTextFormat format)
{
    switch (format) {
    case RichTextFormat::rtf:
        return QStringLiteral("public.rtf");
    case RichTextFormat::rtfd:
        return QStringLiteral("com.apple.flat-rtfd");
    case RichTextFormat::html:
        return QStringLiteral("public.html");
    }
    return {};
}

QString fileExtension(RichTextFormat format)
{
    return rawValue(format);
}

RichTextFormat detect(const QByteArray& data)
{
    const QString head = QString::fromUtf8(data.left(16)).trimmed();
    if (head.startsWith(QLatin1String("{\\rtf")))
        return RichTextFormat::rtf;
    if (data.startsWith("rtfd"))
        return RichTextFormat::rtfd;
    if (head.startsWith(u'<'))
        return RichTextFormat::html;
    return RichTextFormat::rtf;
}

} // namespace RichTextFormats

namespace ClipboardHistoryLimits {

std::optional<ClipboardHistoryLimit> fromRawValue(qint64 raw)
{
    for (auto limit : allCases) {
        if (count(limit) == raw)
            return limit;
    }
    return std::nullopt;
}

QString displayName(ClipboardHistoryLimit limit)
{
    return QString::number(count(limit)) + QStringLiteral(" items");
}

} // namespace ClipboardHistoryLimits

namespace ClipText {

QString displayPrefix(const QString& text, qsizetype characters, int lines)
{
    if (characters <= 0 || lines <= 0)
        return {};
    qsizetype cut = std::min(text.size(), characters);
    // The break that ends the last line allowed, when it comes before the character cut.
    qsizetype from = 0;
    for (int line = 0; line < lines; ++line) {
        const qsizetype end = text.indexOf(u'\n', from);
        if (end < 0 || end >= cut)
            break;
        if (line == lines - 1)
            cut = end;
        from = end + 1;
    }
    if (cut == text.size())
        return text;
    if (cut < characters)
        return text.left(cut);
    // Cut at a character boundary: look only a little past the cut, enough for any cluster a
    // card shows (an emoji sequence, a letter with its marks).
    constexpr qsizetype lookAhead = 64;
    const QStringView window = QStringView(text).left(std::min(text.size(), cut + lookAhead));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window.data(), window.size());
    finder.setPosition(cut);
    // A "character" longer than the whole prefix (a letter under thousands of marks) is cut
    // inside rather than shown as nothing.
    if (!finder.isAtBoundary()) {
        if (const qsizetype previous = finder.toPreviousBoundary(); previous > 0)
            cut = previous;
    }
    return text.left(cut);
}

} // namespace ClipText

namespace ClipPreview {

QString line(const QString& text, int limit)
{
    QStringList pieces;
    QString current;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!current.isEmpty())
                pieces << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        pieces << current;
    if (pieces.isEmpty())
        return QStringLiteral("Empty");
    const QString joined = pieces.join(u' ');

    // Count whole user-perceived characters so an emoji sequence is never split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, joined);
    int characters = 0;
    qsizetype cut = -1;
    while (finder.toNextBoundary() != -1) {
        ++characters;
        if (characters == limit)
            cut = finder.position();
    }
    if (characters <= limit)
        return joined;
    return joined.left(std::max<qsizetype>(cut, 0)) + QChar(0x2026);
}

} // namespace ClipPreview

namespace ClipSearch {

QString trimmedQuery(const QString& search)
{
    qsizetype start = 0;
    qsizetype end = search.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(search.at(start)))
        ++start;
    while (end > start && blank(search.at(end - 1)))
        --end;
    return search.mid(start, end - start);
}

bool matches(const QString& itemText, const QString& search)
{
    const QString query = trimmedQuery(search);
    if (query.isEmpty())
        return true;
    return itemText.contains(query, Qt::CaseInsensitive);
}

namespace {

constexpr char asciiLower(char16_t c)
{
    return char(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
}

} // namespace

Query::Query(const QString& search) : query_(trimmedQuery(search))
{
    QByteArray lower;
    lower.reserve(query_.size());
    for (const QChar c : std::as_const(query_)) {
        if (c.unicode() >= 0x80)
            return;
        lower.append(asciiLower(c.unicode()));
    }
    ascii_ = lower;
}

bool Query::matches(const QString& itemText) const
{
    if (query_.isEmpty())
        return true;
    if (ascii_.isEmpty())
        return itemText.contains(query_, Qt::CaseInsensitive);
    const char16_t* text = reinterpret_cast<const char16_t*>(itemText.constData());
    const qsizetype length = itemText.size();
    const char* needle = ascii_.constData();
    const qsizetype needleLength = ascii_.size();
    if (length < needleLength)
        return false;
    const char first = needle[0];
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i];
        // Characters past ASCII may fold onto ASCII ones (the Kelvin sign onto k): such a text
        // is left to the toolkit's comparison.
        if (c >= 0x80)
            return itemText.contains(query_, Qt::CaseInsensitive);
        if (asciiLower(c) != first || i + needleLength > length)
            continue;
        qsizetype j = 1;
        while (j < needleLength && text[i + j] < 0x80 && asciiLower(text[i + j]) == needle[j])
            ++j;
        if (j == needleLength)
            return true;
    }
    return false;
}

bool Query::narrows(const Query& earlier) const
{
    return earlier.isEmpty() || query_.contains(earlier.query_, Qt::CaseInsensitive);
}

} // namespace ClipSearch
