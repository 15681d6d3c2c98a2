#pragma once

// Finds the GIF behind pasted content: the first http or https address whose path ends in
// ".gif" (any case) among the pasted addresses, then the source of the one image tag of pasted
// HTML. The New Item editor downloads what it finds. Pure functions; any thread.

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace KavoListGifLink {
// The source of the only "<img" of the HTML; none with no image tag or more than one.
std::optional<QString> singleImageSource(const QString& html);
std::optional<QUrl> find(const QList<QUrl>& urls, const std::optional<QString>& html);
} // namespace KavoListGifLink
