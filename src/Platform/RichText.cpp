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

std::optional<AttributedText> readHtml(const QByteArray& data)
{
    if (data.size() > maxInputBytes)
        return std::nullopt;
    RefusingTextDocument document;
    document.setHtml(QString::fromUtf8(capNesting(data, maxHtmlDepth)));
    return AttributedText::fromDocument(document);
}

// ---- RTF reader -------------------------------------------------------------------------

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; word processors write their ANSI
// text in it unless \ansicpg names another code page, so \'hh escapes decode through this
// table by default.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QString decode1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    for (QChar& ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0x80 && u < 0xA0)
            ch = QChar(cp1252High[u - 0x80]);
    }
    return text;
}

// The decoder of an \ansicpg code page; none for 1252 (the table above) and for code pages
// nobody knows, which then read as 1252 too.
std::optional<QStringDecoder> codePageDecoder(int codePage)
{
    if (codePage == 1252 || codePage <= 0)
        return std::nullopt;
    if (codePage == 65001)
        return QStringDecoder(QStringDecoder::Utf8);
    const QByteArray number = QByteArray::number(codePage);
    const QByteArray names[] = {codePage == 10000 ? QByteArray("macintosh") : QByteArray(),
                                "windows-" + number, "cp" + number, "IBM" + number};
    for (const QByteArray& name : names) {
        if (name.isEmpty())
            continue;
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder;
    }
    return std::nullopt;
}

bool isTextByte(unsigned char c)
{
    return c >= 0x20 && c != '{' && c != '}' && c != '\\';
}

enum class Destination { text, skip, colorTable };

struct GroupState {
    TextAttributes attributes;
    Destination destination = Destination::text;
    int unicodeSkip = 1;
    bool atGroupStart = true;
};

// Destinations whose content is not part of the visible text.
bool isSkippedDestination(QByteArrayView word)
{
    static const QByteArrayView skipped[] = {
        "fonttbl",      "stylesheet", "info",      "pict",       "header",    "headerl",
        "headerr",      "headerf",    "footer",    "footerl",    "footerr",   "footerf",
        "footnote",     "object",     "objdata",   "nonshppict", "listtable", "listoverridetable",
        "revtbl",       "rsidtbl",    "filetbl",   "xmlnstbl",   "themedata", "colorschememapping",
        "latentstyles", "datastore",  "generator", "fldinst",    "bkmkstart", "bkmkend",
        "pgdsctbl",     "author",     "operator",  "title",      "comment",   "template",
        "annotation",   "atnid",      "atnauthor", "shpinst",    "sp",        "sn",
        "sv",           "txe"};
    return std::find(std::begin(skipped), std::end(skipped), word) != std::end(skipped);
}

class RtfReader {
public:
    RtfReader(const QByteArray& data, qsizetype maxLength) : data_(data), maxLength_(maxLength) {}

    std::optional<AttributedText> read()
    {
        qsizetype start = 0;
        while (start < data_.size() && std::isspace(static_cast<unsigned char>(data_[start])))
            ++start;
        if (!QByteArrayView(data_).sliced(start).startsWith("{\\rtf"))
            return std::nullopt;
        pos_ = start;
        while (pos_ < data_.size()) {
            const char c = data_[pos_];
            if (c == '{') {
                ++pos_;
                flush();
                if (depth_ >= maxGroupDepth)
                    return std::nullopt;
                ++depth_;
                stack_.append(state_);
                state_.atGroupStart = true;
                fallbackToSkip_ = 0;
            } else if (c == '}') {
                ++pos_;
                flush();
                fallbackToSkip_ = 0;
                if (stack_.isEmpty())
                    break;
                if (state_.destination == Destination::colorTable)
                    finishColor();
                state_ = stack_.takeLast();
                --depth_;
                if (stack_.isEmpty())
                    break; // the document's own group has closed
            } else if (c == '\\') {
                ++pos_;
                controlSequence();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else if (isTextByte(static_cast<unsigned char>(c))) {
                // Plain text goes in as whole spans: a byte at a time made large copies slow.
                qsizetype end = pos_ + 1;
                while (end < data_.size() && isTextByte(static_cast<unsigned char>(data_[end])))
                    ++end;
                textSpan(QByteArrayView(data_).sliced(pos_, end - pos_));
                pos_ = end;
            } else {
                ++pos_;
                plainChar(static_cast<unsigned char>(c));
            }
            // Text only ever grows at its end, so what is read so far is a prefix of the
            // whole; text still pending lies after it and cannot change it.
            if (maxLength_ >= 0 && out_.text().size() >= maxLength_)
                return out_.left(maxLength_);
        }
        flush();
        if (maxLength_ >= 0 && out_.text().size() > maxLength_)
            return out_.left(maxLength_);
        return out_;
    }

private:
    void controlSequence()
    {
        if (pos_ >= data_.size())
            return;
        const char c = data_[pos_];
        // Bytes of one character may come as consecutive \'hh escapes; anything else ends them.
        if (c != '\'')
            flush();
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype wordStart = pos_;
        while (pos_ < data_.size() && pos_ - wordStart < 32 &&
               std::isalpha(static_cast<unsigned char>(data_[pos_])))
            ++pos_;
        const QByteArrayView word = QByteArrayView(data_).sliced(wordStart, pos_ - wordStart);
        std::optional<int> parameter;
        bool negative = false;
        if (pos_ < data_.size() && data_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        long long value = 0;
        int digits = 0;
        while (pos_ < data_.size() && std::isdigit(static_cast<unsigned char>(data_[pos_]))) {
            if (digits < 10)
                value = value * 10 + (data_[pos_] - '0');
            ++digits;
            ++pos_;
        }
        if (digits > 0) {
            value = std::clamp(negative ? -value : value, static_cast<long long>(INT_MIN),
                               static_cast<long long>(INT_MAX));
            parameter = static_cast<int>(value);
        }
        if (pos_ < data_.size() && data_[pos_] == ' ')
            ++pos_;
        controlWord(word, parameter);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            plainChar(static_cast<unsigned char>(c));
            return;
        case '~':
            output(QString(QChar(0x00A0)));
            return;
        case '_':
            output(QString(QChar(0x2011)));
            return;
        case '*':
            ignorableNext_ = true;
            return;
        case '\'': {
            const QByteArrayView hex =
                QByteArrayView(data_).sliced(pos_, std::min<qsizetype>(2, data_.size() - pos_));
            pos_ += hex.size();
            if (hex.size() == 2 && std::isxdigit(static_cast<unsigned char>(hex[0])) &&
                std::isxdigit(static_cast<unsigned char>(hex[1])))
                encodedByte(
                    static_cast<unsigned char>(QByteArray(hex.data(), 2).toInt(nullptr, 16)));
            return;
        }
        case '\r':
        case '\n':
            output(QStringLiteral("\n"));
            return;
        default:
            consumeFallback(); // \- \| \: and the like have no visible text
            return;
        }
    }

    void controlWord(QByteArrayView word, std::optional<int> parameter)
    {
        const bool groupStart = state_.atGroupStart;
        state_.atGroupStart = false;
        if (ignorableNext_) {
            ignorableNext_ = false;
            // A field's result is the visible text of a hyperlink or a computed field; some
            // writers mark it ignorable. No other ignorable destination carries text a preview
            // shows.
            if (word != "fldrslt")
                state_.destination = Destination::skip;
            return;
        }
        if (word == "bin") {
            pos_ += std::clamp<qsizetype>(parameter.value_or(0), 0, data_.size() - pos_);
            return;
        }
        if (groupStart && isSkippedDestination(word)) {
            state_.destination = Destination::skip;
            return;
        }
        if (word == "colortbl") {
            state_.destination = Destination::colorTable;
            resetColor();
            return;
        }
        if (state_.destination == Destination::colorTable) {
            const int component = std::clamp(parameter.value_or(0), 0, 255);
            if (word == "red")
                red_ = component, colorHasComponent_ = true;
            else if (word == "green")
                green_ = component, colorHasComponent_ = true;
            else if (word == "blue")
                blue_ = component, colorHasComponent_ = true;
            return;
        }
        if (state_.destination == Destination::skip)
            return;

        TextAttributes& a = state_.attributes;
        const bool on = parameter.value_or(1) != 0;
        if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row")
            output(QStringLiteral("\n"));
        else if (word == "tab" || word == "cell")
            output(QStringLiteral("\t"));
        else if (word == "u") {
            int unit = parameter.value_or(0);
            if (unit < 0)
                unit += 65536;
            emitUnicode(static_cast<char16_t>(std::clamp(unit, 0, 0xFFFF)));
        } else if (word == "uc")
            state_.unicodeSkip = std::clamp(parameter.value_or(1), 0, 16);
        else if (word == "ansicpg")
            decoder_ = codePageDecoder(parameter.value_or(0));
        else if (word == "plain") {
            a = TextAttributes{};
        } else if (word == "b")
            a.bold = on;
        else if (word == "i")
            a.italic = on;
        else if (word == "ul" || word == "uld" || word == "uldb" || word == "uldash" ||
                 word == "uldashd" || word == "uldashdd" || word == "ulth" || word == "ulw" ||
                 word == "ulwave" || word == "ulhwave" || word == "ululdbwave")
            a.underline = on;
        else if (word == "ulnone")
            a.underline = false;
        else if (word == "strike" || word == "striked")
            a.strikeOut = on;
        else if (word == "fs") {
            if (parameter && *parameter > 0)
                a.pointSize = std::min(*parameter, 3276) / 2.0;
            else
                a.pointSize.reset();
        } else if (word == "cf")
            a.foreground = tableColor(parameter.value_or(0));
        else if (word == "cb" || word == "highlight" || word == "chcbpat")
            a.background = tableColor(parameter.value_or(0));
        else if (word == "emdash")
            output(QString(QChar(0x2014)));
        else if (word == "endash")
            output(QString(QChar(0x2013)));
        else if (word == "bullet")
            output(QString(QChar(0x2022)));
        else if (word == "lquote")
            output(QString(QChar(0x2018)));
        else if (word == "rquote")
            output(QString(QChar(0x2019)));
        else if (word == "ldblquote")
            output(QString(QChar(0x201C)));
        else if (word == "rdblquote")
            output(QString(QChar(0x201D)));
        else
            consumeFallback(); // formatting we do not keep still counts as a fallback character
    }

    std::optional<QColor> tableColor(int index) const
    {
        if (index <= 0 || index >= colors_.size())
            return std::nullopt;
        return colors_[index];
    }

    void resetColor()
    {
        red_ = green_ = blue_ = 0;
        colorHasComponent_ = false;
    }

    void finishColor()
    {
        if (colorHasComponent_)
            colors_.append(QColor(red_, green_, blue_));
        resetColor();
    }

    void plainChar(unsigned char c)
    {
        state_.atGroupStart = false;
        if (state_.destination == Destination::colorTable) {
            if (c == ';') {
                if (colors_.size() < 4096)
                    colors_.append(colorHasComponent_
                                       ? std::optional<QColor>(QColor(red_, green_, blue_))
                                       : std::nullopt);
                resetColor();
            }
            return;
        }
        encodedByte(c);
    }

    // A span of text bytes (no braces, backslashes or control bytes).
    void textSpan(QByteArrayView span)
    {
        if (state_.destination == Destination::colorTable) {
            for (char c : span)
                plainChar(static_cast<unsigned char>(c));
            return;
        }
        state_.atGroupStart = false;
        const qsizetype skip = std::min<qsizetype>(fallbackToSkip_, span.size());
        fallbackToSkip_ -= int(skip);
        if (state_.destination == Destination::text)
            pending_.append(span.sliced(skip));
    }

    // One byte of text in the document's code page, from an \'hh escape or the text itself.
    void encodedByte(unsigned char byte)
    {
        if (byte == '\t') {
            output(QStringLiteral("\t"));
        } else if (byte == 0) {
            consumeFallback();
        } else if (byte >= 0x20) {
            if (fallbackToSkip_ > 0)
                --fallbackToSkip_;
            else if (state_.destination == Destination::text)
                pending_.append(char(byte));
        }
    }

    // Decodes the bytes gathered so far with the current attributes; called before anything
    // changes the attributes or adds text of another kind.
    void flush()
    {
        if (pending_.isEmpty())
            return;
        out_.append(decoder_ ? QString((*decoder_)(pending_)) : decode1252(pending_),
                    state_.attributes);
        pending_.clear();
    }

    void consumeFallback()
    {
        if (fallbackToSkip_ > 0)
            --fallbackToSkip_;
    }

    void output(const QString& text)
    {
        flush();
        if (fallbackToSkip_ > 0) {
            --fallbackToSkip_;
            return;
        }
        if (state_.destination != Destination::text)
            return;
        out_.append(text, state_.attributes);
    }

    void emitUnicode(char16_t unit)
    {
        flush();
        fallbackToSkip_ = 0;
        if (state_.destination == Destination::text && unit != 0)
            out_.append(QString(QChar(unit)), state_.attributes);
        fallbackToSkip_ = state_.unicodeSkip;
    }

    const QByteArray& data_;
    const qsizetype maxLength_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    QList<GroupState> stack_;
    GroupState state_;
    QList<std::optional<QColor>> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorHasComponent_ = false;
    bool ignorableNext_ = false;
    int fallbackToSkip_ = 0;
    QByteArray pending_;
    std::optional<QStringDecoder> decoder_;
    AttributedText out_;
};

// ---- RTF writer -------------------------------------------------------------------------

QByteArray escapedText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\par\n";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<int>(static_cast<int16_t>(u))) + '?';
        }
    }
    return out;
}

} // namespace

std::optional<AttributedText> readRtf(const QByteArray& data, qsizetype maxLength)
{
    if (data.size() > maxInputBytes)
        return std::nullopt;
    return RtfReader(data, maxLength).read();
}

QByteArray writeRtf(const AttributedText& text)
{
    QList<QColor> table;
    auto indexOf = [&table](const QColor& color) {
        const QColor rgb = color.toRgb();
        for (qsizetype i = 0; i < table.size(); ++i) {
            if (table[i].rgb() == rgb.rgb())
                return i + 1;
        }
        table.append(rgb);
        return table.size();
    };
    QByteArray body;
    for (const TextRun& run : text.runs()) {
        const TextAttributes& a = run.attributes;
        body += "\\plain";
        if (a.bold)
            body += "\\b";
        if (a.italic)
            body += "\\i";
        if (a.underline)
            body += "\\ul";
        if (a.strikeOut)
            body += "\\strike";
        if (a.pointSize)
            body += "\\fs" + QByteArray::number(qRound(*a.pointSize * 2));
        if (a.foreground)
            body += "\\cf" + QByteArray::number(indexOf(*a.foreground));
        if (a.background)
            body += "\\cb" + QByteArray::number(indexOf(*a.background));
        body += ' ';
        body += escapedText(text.text().mid(run.start, run.length));
    }
    QByteArray out =
        "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\n{\\colortbl;";
    for (const QColor& color : std::as_const(table)) {
        out += "\\red" + QByteArray::number(color.red()) + "\\green" +
               QByteArray::number(color.green()) + "\\blue" + QByteArray::number(color.blue()) +
               ';';
    }
    out += "}\n\\pard";
    out += body;
    out += "}";
    return out;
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
