#include "Files/FileCategory.h"

#include "AppSupport/NamedCases.h"

namespace FileCategories {

namespace {

constexpr std::array<Named<FileCategory>, 9> categoryNames{{
    {FileCategory::pdfs, "pdfs", "PDFs"},
    {FileCategory::images, "images", "Images"},
    {FileCategory::movies, "movies", "Movies"},
    {FileCategory::screenshots, "screenshots", "Screenshots"},
    {FileCategory::documents, "documents", "Documents"},
    {FileCategory::appsInstallers, "appsInstallers", "Apps & Installers"},
    {FileCategory::archives, "archives", "Archives"},
    {FileCategory::folders, "folders", "Folders"},
    {FileCategory::other, "other", "Other"},
}};

constexpr const char* categorySymbols[] = {
    "doc.richtext", "photo",  "film", "camera.viewfinder", "doc.text", "shippingbox",
    "archivebox",   "folder", "doc",
};

} // namespace

const QList<FileCategory>& allCases()
{
    static const QList<FileCategory> cases = NamedCases::all(categoryNames);
    return cases;
}

QString rawValue(FileCategory category)
{
    return NamedCases::raw(categoryNames, category);
}

std::optional<FileCategory> fromRawValue(const QString& raw)
{
    return NamedCases::parse(categoryNames, raw);
}

QString title(FileCategory category)
{
    return NamedCases::title(categoryNames, category);
}

QString symbol(FileCategory category)
{
    return QString::fromLatin1(categorySymbols[static_cast<int>(category)]);
}

} // namespace FileCategories
