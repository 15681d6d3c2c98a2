#include "KavoListKit/KavoListGifLink.h"

#include <QFileInfo>
#include <QRegularExpression>

std::optional<QString> KavoListGifLink::singleImageSource(const QString& html)
{
    if (html.count(QStringLiteral("<img")) != 1)
        return std::nullopt;
    static const QRegularExpression source(QStringLiteral("src\\s*=\\s*[\"']"));
    const auto match = source.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    const qsizetype start = match.capturedEnd();
    for (qsizetype i = start; i < html.size(); ++i) {
        if (html.at(i) == u'"' || html.at(i) == u'\'')
            return html.mid(start, i - start);
    }
    return std::nullopt;
}

std::optional<QUrl> KavoListGifLink::find(const QList<QUrl>& urls,
                                          const std::optional<QString>& html)
{
    QList<QUrl> candidates = urls;
    if (html) {
        if (const auto source = singleImageSource(*html))
            candidates << QUrl(*source);
    }
    for (const QUrl& url : candidates) {
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            continue;
        if (QFileInfo(url.path()).suffix().toLower() == QLatin1String("gif"))
            return url;
    }
    return std::nullopt;
}
