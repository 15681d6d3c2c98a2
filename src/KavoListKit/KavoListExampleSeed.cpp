#include "KavoListKit/KavoListExampleSeed.h"

#include "KavoListExampleGif.h"

const QList<KavoListExampleSeed>& KavoListExampleSeed::all()
{
    static const QList<KavoListExampleSeed> seeds{
        {QStringLiteral("omw"), Content::phrase, QStringLiteral("On my way!"),
         QUuid(QStringLiteral("00000000-5EED-0000-0000-000000000001"))},
        {QStringLiteral("brb"), Content::phrase, QStringLiteral("Be right back!"),
         QUuid(QStringLiteral("00000000-5EED-0000-0000-000000000002"))},
        {QStringLiteral("em1"), Content::phrase, QString::fromUcs4(U"\U0001F602", 1),
         QUuid(QStringLiteral("00000000-5EED-0000-0000-000000000003"))},
        {QStringLiteral("bgif"), Content::gif, QString(),
         QUuid(QStringLiteral("00000000-5EED-0000-0000-000000000004"))},
    };
    return seeds;
}

QString KavoListExampleSeed::exampleGIFBase64()
{
    return QString::fromLatin1(kavoListExampleGIFBase64Text);
}

std::optional<QByteArray> KavoListExampleSeed::exampleGIF()
{
    return decode(exampleGIFBase64());
}

std::optional<QByteArray> KavoListExampleSeed::decode(const QString& base64)
{
    QString text = base64;
    text.remove(u'\n');
    const auto result = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.isEmpty())
        return std::nullopt;
    return result.decoded;
}
