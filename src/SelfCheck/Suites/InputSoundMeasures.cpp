#include "SelfCheck/Suites/InputSoundMeasures.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace InputSoundMeasures {

QList<ManifestRow> manifestRows(const QString& text)
{
    QList<ManifestRow> rows;
    const QString tick = QStringLiteral("`");
    for (const QString& line : text.split(u'\n')) {
        QStringList pieces;
        for (const QString& piece : line.split(u'|', Qt::SkipEmptyParts))
            pieces.append(piece.trimmed());
        if (pieces.size() <= 4)
            continue;
        const QString& first = pieces.first();
        if (!first.startsWith(tick) || !first.endsWith(QStringLiteral(".wav`")))
            continue;
        QString digest = pieces.last();
        while (digest.startsWith(tick))
            digest.remove(0, 1);
        while (digest.endsWith(tick))
            digest.chop(1);
        rows.append({first.mid(1, first.size() - 2), digest});
    }
    return rows;
}

} // namespace InputSoundMeasures
