#include "Platform/RichText.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>

namespace Platform {

// ---- AttributedText -----------------------------------------------------------------------

AttributedText::AttributedText(const QString& plain, const TextAttributes& attributes)
{
    append(plain, attributes);
}

void AttributedText::append(const QString& part, const TextAttributes& attributes)
{
    if (part.isEmpty())
        return;
    if (!runs_.isEmpty() && runs_.last().attributes == attributes)
        runs_.last().length += part.size();
    else
        runs_.append({text_.size(), part.size(), attributes});
    text_ += part;
}

TextAttributes AttributedText::attributesAt(qsizetype index) const
{
    for (const TextRun& run : runs_) {
        if (index >= run.start && index < run.start + run.length)
            return run.attributes;
    }
    return {};
}

AttributedText AttributedText::left(qsizetype length) const
{
    if (length >= text_.size())
        return *this;
    AttributedText prefix;
    for (const TextRun& run : runs_) {
        if (run.start >= length)
            break;
        prefix.append(text_.mid(run.start, std::min(run.length, length - run.start)),
                      run.attributes);
    }
    return prefix;
}

void AttributedText::mergeRuns()
{
    QList<TextRun> merged;
    for (const TextRun& run : std::as_const(runs_)) {
        if (!merged.isEmpty() && merged.last().attributes == run.attributes)
            merged.last().length += run.length;
        else
            merged.append(run);
    }
    runs_ = merged;
}

namespace {

QTextCharFormat charFormat(const TextAttributes& attributes)
{
    QTextCharFormat format;
    format.setFontWeight(attributes.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(attributes.italic);
    format.setFontUnderline(attributes.underline);
    format.setFontStrikeOut(attributes.strikeOut);
    if (attributes.pointSize)
        format.setFontPointSize(*attributes.pointSize);
    if (attributes.foreground)
        format.setForeground(*attributes.foreground);
    if (attributes.background)
        format.setBackground(*attributes.background);
    return format;
}

TextAttributes attributesOf(const QTextCharFormat& format)
{
    TextAttributes attributes;
    attributes.bold =
        format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::Bold;
    attributes.italic = format.fontItalic();
    attributes.underline = format.fontUnderline();
    attributes.strikeOut = format.fontStrikeOut();
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        attributes.pointSize = format.fontPointSize();
    else if (format.hasProperty(QTextFormat::FontPixelSize) &&
             format.intProperty(QTextFormat::FontPixelSize) > 0)
        attributes.pointSize = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        attributes.foreground = format.foreground().color();
    if (format.hasProperty(QTextFormat::BackgroundBrush) &&
        format.background().style() != Qt::NoBrush)
        attributes.background = format.background().color();
    return attributes;
}

QString documentText(QString text)
{
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

} // namespace

void AttributedText::fillDocument(QTextDocument& document) const
{
    document.clear();
    QTextCursor cursor(&document);
    // One edit block: the layout runs once at the end instead of after every run, which made
    // a text of many runs quadratic in its length.
    cursor.beginEditBlock();
    for (const TextRun& run : runs_)
        cursor.insertText(text_.mid(run.start, run.length), charFormat(run.attributes));
    cursor.endEditBlock();
}

AttributedText AttributedText::fromDocument(const QTextDocument& document)
{
    AttributedText result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            result.append(QStringLiteral("\n"), attributesOf(block.charFormat()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                result.append(documentText(fragment.text()), attributesOf(fragment.charFormat()));
        }
    }
    return result;
}

// ---- Format detection and HTML ----------------------------------------------------------

RichTextFormat::Kind RichTextFormat::detect(const QByteArray& data)
{
    const QByteArray head = data.left(16);
    const QString text = QString::fromUtf8(head).trimmed();
    if (text.startsWith(QLatin1String("{\\rtf")))
        return Kind::rtf;
    if (head.startsWith("rtfd"))
        return Kind::rtfd;
    if (text.startsWith(u'<'))
        return Kind::html;
    return Kind::rtf;
}

QVariant RefusingTextDocument::loadResource(int, const QUrl&)
{
    ++refusedLoads_;
    return {};
}

namespace RichText {

namespace {

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_';
}

bool isOneOf(QByteArrayView name, std::initializer_list<QByteArrayView> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that hold no content, so they open no level.
bool isVoidElement(QByteArrayView name)
{
    return isOneOf(name, {"area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img",
                          "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// Elements whose content is text up to their own end tag.
bool isRawTextElement(QByteArrayView name)
{
    return isOneOf(name, {"script", "style", "textarea", "title", "xmp"});
}

// A start tag that ends an open element without its end tag (a list item ends the previous
// one): the levels `name` closes, searched from the innermost up to the element scoping them.
void closeImplied(QList<QByteArray>& open, QByteArrayView name)
{
    auto close = [&open](std::initializer_list<QByteArrayView> closes,
                         std::initializer_list<QByteArrayView> scopes) {
        for (qsizetype i = open.size() - 1; i >= 0; --i) {
            if (isOneOf(open[i], scopes))
                return;
            if (isOneOf(open[i], closes)) {
                open.resize(i);
                return;
            }
        }
    };
    if (name == "li")
        close({"li"}, {"ul", "ol", "menu"});
    else if (name == "dt" || name == "dd")
        close({"dt", "dd"}, {"dl"});
    else if (name == "tr")
        close({"tr"}, {"table", "thead", "tbody", "tfoot"});
    else if (name == "td" || name == "th")
        close({"td", "th"}, {"tr", "table"});
    else if (name == "thead" || name == "tbody" || name == "tfoot")
        close({"thead", "tbody", "tfoot"}, {"table"});
    else if (name == "option")
        close({"option"}, {"select", "datalist"});
    if (isOneOf(name, {"p", "div", "ul", "ol", "dl", "li", "table", "h1", "h2", "h3", "h4", "h5",
                       "h6", "pre", "blockquote", "section", "article", "header", "footer"}))
        close({"p"}, {"div", "li", "td", "th", "table", "blockquote", "body", "html"});
}

// The end of the tag that starts at `from` ('<'), quoted attribute values included; -1 when it
// never ends.
qsizetype tagEnd(const QByteArray& html, qsizetype from)
{
    char quote = 0;
    for (qsizetype i = from + 1; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return -1;
}

// Removes the start and end tags of elements nested deeper than `maxDepth`, keeping their
// text: the HTML import's cost grows with the square of the nesting, so a deep document took
// minutes. Documents within the cap are returned untouched.
QByteArray capNesting(const QByteArray& html, int maxDepth)
{
    QList<QByteArray> open;
    QHash<QByteArray, int> dropped; // removed start tags whose end tags go too
    QList<std::pair<qsizetype, qsizetype>> removals;
    qsizetype i = 0;
    while (true) {
        i = html.indexOf('<', i);
        if (i < 0 || i + 1 >= html.size())
            break;
        if (QByteArrayView(html).sliced(i).startsWith("<!--")) {
            const qsizetype end = html.indexOf("-->", i + 4);
            if (end < 0)
                break;
            i = end + 3;
            continue;
        }
        const bool isEnd = html[i + 1] == '/';
        const qsizetype nameStart = i + (isEnd ? 2 : 1);
        if (html[i + 1] == '!' || html[i + 1] == '?' ||
            (nameStart < html.size() &&
             !std::isalpha(static_cast<unsigned char>(html[nameStart])))) {
            if (html[i + 1] == '!' || html[i + 1] == '?') {
                const qsizetype end = tagEnd(html, i);
                if (end < 0)
                    break;
                i = end + 1;
            } else {
                ++i; // a lone "<" is text
            }
            continue;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < html.size() && isNameChar(html[nameEnd]))
            ++nameEnd;
        const QByteArray name = html.sliced(nameStart, nameEnd - nameStart).toLower();
        const qsizetype end = tagEnd(html, i);
        if (end < 0)
            break;
        if (isEnd) {
            if (int& count = dropped[name]; count > 0) {
                --count;
                removals.append({i, end + 1});
            } else if (const qsizetype at = open.lastIndexOf(name); at >= 0) {
                open.resize(at);
            }
            i = end + 1;
            continue;
        }
        const bool selfClosing = html[end - 1] == '/';
        if (isRawTextElement(name)) {
            // Its content is no markup; skip to its end tag, which the next round reads.
            const qsizetype close = html.indexOf("</" + name, end + 1);
            i = close < 0 ? html.size() : close;
            if (close < 0)
                break;
            open.append(name);
            continue;
        }
        if (!selfClosing && !isVoidElement(name)) {
            // At the cap every start tag goes, even one that would end an open element: the
            // import's cost grows with the elements at depth too.
            if (open.size() >= maxDepth) {
                ++dropped[name];
                removals.append({i, end + 1});
            } else {
                closeImplied(open, name);
                open.append(name);
            }
        }
        i = end + 1;
    }
    if (removals.isEmpty())
        return html;
    QByteArray capped;
    capped.reserve(html.size());
    qsizetype kept = 0;
    for (const auto& [from, to] : std::as_const(removals)) {
        capped.append(QByteArrayView(html).sliced(kept, from - kept));
        kept = to;
    }
    capped.append(QByteArrayView(html).sliced(kept));
    return capped;
}

} // namespace

std::optional<AttributedText> readHtml(const QByteArray& data, qsizetype maxLength)
{
    if (data.size() > maxInputBytes)
        return std::nullopt;
    const auto parse = [](const QByteArray& html) {
        RefusingTextDocument document;
        document.setHtml(QString::fromUtf8(capNesting(html, maxHtmlDepth)));
        return AttributedText::fromDocument(document);
    };
    if (maxLength < 0)
        return parse(data);
    // A start of some bytes per character shown (a page's markup takes more than its text),
    // twice as much again each time it gives too few; cut before a tag, so that no tag, entity
    // or character is cut in two.
    for (qsizetype take = std::max<qsizetype>(16 * 1024, maxLength * 8);; take *= 2) {
        if (take >= data.size())
            return parse(data).left(maxLength);
        const qsizetype tag = data.lastIndexOf('<', take);
        const AttributedText start = parse(data.left(tag > 0 ? tag : take));
        if (start.text().size() > maxLength)
            return start.left(maxLength);
    }
}

// ---- Flat RTFD container ------------------------------------------------------------------

namespace {

const QString rtfdTextName = QStringLiteral("TXT.rtf");

void appendUInt32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

bool takeUInt32(const QByteArray& data, qsizetype& pos, quint32& value)
{
    if (data.size() - pos < 4)
        return false;
    value = qFromLittleEndian<quint32>(data.constData() + pos);
    pos += 4;
    return true;
}

bool takeBytes(const QByteArray& data, qsizetype& pos, quint32 length, QByteArray& value)
{
    if (static_cast<quint64>(data.size() - pos) < length)
        return false;
    value = data.mid(pos, length);
    pos += length;
    return true;
}

} // namespace

std::optional<RtfdContainer> readRtfdContainer(const QByteArray& data)
{
    if (data.size() > maxInputBytes || !data.startsWith("rtfd"))
        return std::nullopt;
    qsizetype pos = 4;
    quint32 version = 0, count = 0;
    if (!takeUInt32(data, pos, version) || !takeUInt32(data, pos, count) ||
        count > quint32(maxRtfdEntries))
        return std::nullopt;
    RtfdContainer container;
    bool hasText = false;
    for (quint32 i = 0; i < count; ++i) {
        quint32 nameLength = 0, dataLength = 0;
        QByteArray name, bytes;
        if (!takeUInt32(data, pos, nameLength) || !takeBytes(data, pos, nameLength, name) ||
            !takeUInt32(data, pos, dataLength) || !takeBytes(data, pos, dataLength, bytes))
            return std::nullopt;
        const QString entryName = QString::fromUtf8(name);
        if (entryName == rtfdTextName && !hasText) {
            container.rtf = bytes;
            hasText = true;
        } else {
            container.attachments.append({entryName, bytes});
        }
    }
    if (!hasText)
        return std::nullopt;
    return container;
}

QByteArray writeRtfdContainer(const RtfdContainer& container)
{
    QByteArray out = "rtfd";
    appendUInt32(out, 0);
    appendUInt32(out, quint32(container.attachments.size() + 1));
    auto entry = [&out](const QString& name, const QByteArray& bytes) {
        const QByteArray utf8 = name.toUtf8();
        appendUInt32(out, quint32(utf8.size()));
        out += utf8;
        appendUInt32(out, quint32(bytes.size()));
        out += bytes;
    };
    entry(rtfdTextName, container.rtf);
    for (const RtfdContainer::Attachment& attachment : container.attachments)
        entry(attachment.name, attachment.data);
    return out;
}

std::optional<AttributedText> readRtfd(const QByteArray& data, qsizetype maxLength)
{
    const std::optional<RtfdContainer> container = readRtfdContainer(data);
    if (!container)
        return std::nullopt;
    return readRtf(container->rtf, maxLength);
}

} // namespace RichText
} // namespace Platform
