#include "Platform/RichText.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>

// The RTF reader and writer of Platform::RichText: a reader of the control words word
// processors and the clipboard write (groups, fonts, colours, code pages, Unicode escapes),
// every destination it does not know skipped, and a writer of the attributes Tolvane keeps.

namespace Platform {
namespace RichText {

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

} // namespace RichText
} // namespace Platform
