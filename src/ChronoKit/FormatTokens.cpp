#include "ChronoKit/FormatTokens.h"

#include <algorithm>

namespace ChronoKit {

namespace {

bool isPatternLetter(QChar c)
{
    static const QString letters = QStringLiteral("dMyhHmszaAt");
    return letters.contains(c);
}

} // namespace

QList<FormatToken> tokenize(const QString& format)
{
    QList<FormatToken> tokens;
    const auto appendLiteral = [&](const QString& text) {
        if (!tokens.isEmpty() && !tokens.last().isField)
            tokens.last().text += text;
        else
            tokens.append({false, text});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0)
                end = format.size() - 1;
            appendLiteral(format.mid(i, end - i + 1));
            i = end + 1;
        } else if (isPatternLetter(c)) {
            qsizetype end = i;
            // "AP" and "ap" are one field in Qt formats.
            if ((c == QLatin1Char('A') || c == QLatin1Char('a')) && i + 1 < format.size() &&
                format.at(i + 1).toLower() == QLatin1Char('p'))
                end = i + 2;
            else
                while (end < format.size() && format.at(end) == c)
                    ++end;
            tokens.append({true, format.mid(i, end - i)});
            i = end;
        } else {
            appendLiteral(QString(c));
            ++i;
        }
    }
    return tokens;
}

QString join(const QList<FormatToken>& tokens)
{
    QString out;
    for (const FormatToken& token : tokens)
        out += token.text;
    return out;
}

void removeField(QList<FormatToken>& tokens, qsizetype index)
{
    const auto isField = [](const FormatToken& t) { return t.isField; };
    const bool hasFieldBefore = std::any_of(tokens.begin(), tokens.begin() + index, isField);
    const bool hasFieldAfter = std::any_of(tokens.begin() + index + 1, tokens.end(), isField);
    tokens.removeAt(index);
    if (!hasFieldAfter) {
        while (index < tokens.size())
            tokens.removeAt(index);
    }
    if (hasFieldBefore) {
        if (index > 0 && !tokens.at(index - 1).isField)
            tokens.removeAt(index - 1);
    } else if (index < tokens.size() && !tokens.at(index).isField) {
        tokens.removeAt(index);
    }
}

bool removeFields(QList<FormatToken>& tokens, const std::function<bool(const FormatToken&)>& picks)
{
    bool removed = false;
    for (;;) {
        const auto it = std::find_if(tokens.begin(), tokens.end(),
                                     [&](const FormatToken& t) { return t.isField && picks(t); });
        if (it == tokens.end())
            return removed;
        removeField(tokens, it - tokens.begin());
        removed = true;
    }
}

QString withPrintableDayPeriod(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || (c != QLatin1Char('B') && c != QLatin1Char('b'))) {
            out += c;
            continue;
        }
        while (i + 1 < format.size() && format.at(i + 1) == c)
            ++i;
        out += QStringLiteral("AP");
    }
    return out;
}

bool isDayPeriod(const FormatToken& token)
{
    const QChar c = token.text.at(0);
    return c == QLatin1Char('A') || c == QLatin1Char('a');
}

} // namespace ChronoKit
