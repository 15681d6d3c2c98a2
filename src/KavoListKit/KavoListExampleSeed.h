#pragma once

// The four examples a new installation's snippets start with: three texts and a small animated
// GIF. Inserted once per installation by the KavoList model. Static data; any thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct KavoListExampleSeed {
    enum class Content { phrase, gif };
    QString shortcut;
    Content content = Content::phrase;
    QString phrase; // the text of a phrase entry
    QUuid id;

    static const QList<KavoListExampleSeed>& all();
    // The example GIF as Base64 text, in lines.
    static QString exampleGIFBase64();
    // The example GIF's bytes; none when its text does not decode.
    static std::optional<QByteArray> exampleGIF();
    // The bytes of a Base64 text once its line breaks are removed; none when it does not decode.
    static std::optional<QByteArray> decode(const QString& base64);
};
