#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The kinds of file the file toolkit sorts files into. The order of the cases is the order of
// every category list that is not given explicitly, and the raw values (the case names) are
// what the navigation and saved settings carry, so neither ever changes.
enum class FileCategory {
    pdfs,
    images,
    movies,
    screenshots,
    documents,
    appsInstallers,
    archives,
    folders,
    other,
};

inline size_t qHash(FileCategory category, size_t seed = 0)
{
    return ::qHash(static_cast<int>(category), seed);
}

namespace FileCategories {
const QList<FileCategory>& allCases();
QString rawValue(FileCategory category);
// Exactly the nine case names; anything else is none.
std::optional<FileCategory> fromRawValue(const QString& raw);
inline QString id(FileCategory category)
{
    return rawValue(category);
}
// "PDFs", "Images", ... "Apps & Installers", ... "Other".
QString title(FileCategory category);
// The symbol name the category's capsule and cards show ("doc.richtext", "photo", ...).
QString symbol(FileCategory category);
} // namespace FileCategories
