#include "Files/FileCategory.h"

namespace FileCategories {

namespace {

struct CategoryRow {
    FileCategory category;
    const char* raw;
    const char* title;
    const char* symbol;
};

constexpr CategoryRow categoryRows[] = {
    {FileCategory::pdfs, "pdfs", "PDFs", "doc.richtext"},
    {FileCategory::images, "images", "Images", "photo"},
    {FileCategory::movies, "movies", "Movies", "film"},
    {FileCategory::screenshots, "screenshots", "Screenshots", "camera.viewfinder"},
    {FileCategory::documents, "documents", "Documents", "doc.text"},
    {FileCategory::appsInstallers, "appsInstallers", "Apps & Installers", "shippingbox"},
    {FileCategory::archives, "archives", "Archives", "archivebox"},
    {FileCategory::folders, "folders", "Folders", "folder"},
    {FileCategory::other, "other", "Other", "doc"},
};

const CategoryRow& categoryRow(FileCategory category)
{
    return categoryRows[static_cast<int>(category)];
}

} // namespace

const QList<FileCategory>& allCases()
{
    static const QList<FileCategory> cases = [] {
        QList<FileCategory> list;
        for (const auto& r : categoryRows)
            list << r.category;
        return list;
    }();
    return cases;
}

QString rawValue(FileCategory category)
{
    return QString::fromLatin1(categoryRow(category).raw);
}

std::optional<FileCategory> fromRawValue(const QString& raw)
{
    for (const auto& r : categoryRows) {
        if (raw == QLatin1String(r.raw))
            return r.category;
    }
    return std::nullopt;
}

QString title(FileCategory category)
{
    return QString::fromUtf8(categoryRow(category).title);
}

QString symbol(FileCategory category)
{
    return QString::fromLatin1(categoryRow(category).symbol);
}

} // namespace FileCategories
