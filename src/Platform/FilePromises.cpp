#include "Platform/FilePromises.h"

#include "Platform/NestedWait.h"

#include <QMimeData>
#include <QStringDecoder>

#include <optional>

namespace Platform {

FilePromises::Received FilePromises::receiveBeforeDropIsAnswered(const QString& folder,
                                                                 const Limits& limits)
{
    std::optional<Received> received;
    NestedWait wait;
    receive(folder, limits, &wait, [&received, &wait](Received r) {
        received = std::move(r);
        wait.finish();
    });
    // The backend keeps its own bound; this one stands only for one that never tells.
    const NestedWait::Outcome waited = wait.run(limits.answerBound + std::chrono::seconds(5));
    Received none;
    if (waited == NestedWait::Outcome::quitting) {
        none.outcome = Received::Outcome::quitting;
        return none;
    }
    if (!received) {
        none.outcome = Received::Outcome::noAnswer;
        return none;
    }
    return *received;
}

QString FilePromises::dragType()
{
    return QStringLiteral("XdndDirectSave0");
}

bool FilePromises::offersOnlyPromise(const QMimeData& data)
{
    return data.hasFormat(dragType()) && !data.hasUrls();
}

QString FilePromises::safeFileName(const QByteArray& offered)
{
    // The name may come as a path or as a URI of one (sources differ): its last part is the name.
    QByteArray bytes = offered;
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString name = utf8(bytes);
    if (utf8.hasError())
        name = QString::fromLatin1(bytes);
    name = name.section(u'/', -1);
    QString kept;
    for (const QChar c : std::as_const(name))
        if (c.category() != QChar::Other_Control)
            kept.append(c);
    kept = kept.trimmed();
    while (kept.toUtf8().size() > 255)
        kept.chop(1);
    if (kept.isEmpty() || kept == u"." || kept == u"..")
        return QStringLiteral("Dropped file");
    return kept;
}

} // namespace Platform
