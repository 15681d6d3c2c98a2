#pragma once

// A Qt date-time format ("h:mm:ss AP", "d MMMM yyyy") split into fields (runs of one pattern
// letter; "AP" and "ap" are one) and literals (any other run, quoted text included), so that
// a locale's own format can lose or change fields and keep its punctuation and order. The hour
// cycle and the world clock's date texts are made this way.

#include <QList>
#include <QString>

#include <functional>

namespace ChronoKit {

struct FormatToken {
    bool isField = false;
    QString text;
};

QList<FormatToken> tokenize(const QString& format);
QString join(const QList<FormatToken>& tokens);
// Removes the field at `index` with the literal that joins it to the rest: the literal before
// it when a field precedes it ("h:mm:ss AP" loses ":ss"), else the literal after it
// ("yyyy年M月d日" loses "yyyy年"). A field that was the last one also takes every literal
// after it ("d MMMM yyyy 'г.'" loses " yyyy 'г.'").
void removeField(QList<FormatToken>& tokens, qsizetype index);
// Removes every field the predicate picks; true when it removed any.
bool removeFields(QList<FormatToken>& tokens, const std::function<bool(const FormatToken&)>& picks);
// "AP", "ap", "A" or "a".
bool isDayPeriod(const FormatToken& token);
// `format` with the day periods Qt has no field for ("B" and "b", which Taiwan's short time
// "Bh:mm" begins with and Qt would print as the letter itself) written as the one it has,
// "AP": the locale's own AM and PM texts ("下午3:07"), so the hour keeps its 12-hour cycle.
QString withPrintableDayPeriod(const QString& format);

} // namespace ChronoKit
