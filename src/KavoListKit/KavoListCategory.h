#pragma once

#include <QHash>
#include <QString>

#include <array>

// The list panels' filter: every item, or only text (plain and formatted), still images or
// GIFs. The clipboard history's panels show their own items under the same filter row.
enum class KavoListCategory { all, text, images, gifs };

inline constexpr std::array<KavoListCategory, 4> allKavoListCategories{
    KavoListCategory::all, KavoListCategory::text, KavoListCategory::images,
    KavoListCategory::gifs};

inline QString rawValue(KavoListCategory category)
{
    switch (category) {
    case KavoListCategory::all:
        return QStringLiteral("all");
    case KavoListCategory::text:
        return QStringLiteral("text");
    case KavoListCategory::images:
        return QStringLiteral("images");
    case KavoListCategory::gifs:
        return QStringLiteral("gifs");
    }
    return {};
}

inline size_t qHash(KavoListCategory category, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(category), seed);
}
