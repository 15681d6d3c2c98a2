#pragma once

#include "Files/FileCategory.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace Platform {
class FileMetadata;
class Screenshots;
struct ContentType;
} // namespace Platform

// Puts a file into a category by its content type and recognises screenshots, limited to the
// categories a caller wants. A value, copied into the folder index's background work: it holds
// the file facts service it reads screen-capture marks from, so it never reaches the platform
// registry off the main thread. Any thread.
class FileClassifier {
public:
    // The kinds of content type the categories are made of. A type is of the kind of its own
    // identifier or, failing that, of its nearest ancestor that has one.
    enum class TypeKind { pdf, image, movie, appOrInstaller, archive, document, code, none };

    // `metadata` none: the installed one (read here, on the calling thread).
    FileClassifier(QSet<FileCategory> categories, QStringList screenshotPrefixes,
                   std::shared_ptr<const Platform::FileMetadata> metadata = nullptr);

    const QSet<FileCategory>& categories() const { return categories_; }
    const QStringList& screenshotPrefixes() const { return screenshotPrefixes_; }
    // The file facts the classifier and the folder index read through; none only when no
    // service was installed.
    const Platform::FileMetadata* metadata() const { return metadata_.get(); }

    // The category of the file at `url` with the content type `type` (a MIME type name) or
    // none: none without a type or when the category is not wanted. `screenCapture` is what
    // the caller already knows of the file: true makes it a screenshot, false leaves it to the
    // name, none lets the file's own mark decide first.
    std::optional<FileCategory> category(const QUrl& url, const std::optional<QString>& type,
                                         std::optional<bool> screenCapture = std::nullopt) const;
    // The same with a type already resolved (its lineage known), as a listing has it.
    std::optional<FileCategory> category(const QUrl& url, const Platform::ContentType& type,
                                         std::optional<bool> screenCapture = std::nullopt) const;

    bool isScreenshot(const QUrl& url, std::optional<bool> screenCapture) const;
    // The name without its extension begins with a prefix and one space.
    bool matchesScreenshotName(const QUrl& url) const;

    // "Screenshot" and "Screen Shot", then the user's own screenshot name when one is set.
    static QStringList defaultScreenshotPrefixes();

    static TypeKind kind(const QStringList& lineage);
    static bool isMovie(const QStringList& lineage) { return kind(lineage) == TypeKind::movie; }
    static bool isAppOrInstaller(const QStringList& lineage)
    {
        return kind(lineage) == TypeKind::appOrInstaller;
    }
    static bool isArchive(const QStringList& lineage) { return kind(lineage) == TypeKind::archive; }
    static bool isDocument(const QStringList& lineage)
    {
        return kind(lineage) == TypeKind::document;
    }
    // The document types in the order saved searches list them, in the vocabulary of the
    // saved-search format ("public.rtf", ..., "public.plain-text", ...). Each is matched on
    // this system by the MIME types the classifier's table pairs with it.
    static const QStringList& documentTypes();

private:
    QSet<FileCategory> categories_;
    QStringList screenshotPrefixes_;
    std::shared_ptr<const Platform::FileMetadata> metadata_;
};

// Where the user's screenshot tool saves. Linux tools keep no name prefix of their own, so
// `name` stays none.
struct ScreenshotPreferences {
    std::optional<QString> location; // a folder path
    std::optional<QString> name;

    friend bool operator==(const ScreenshotPreferences&, const ScreenshotPreferences&) = default;

    // Main thread (asks the screenshot service, which may ask the desktop's settings).
    static ScreenshotPreferences read();
    // The same from `service` with the user's folders given, so any thread may ask: asking
    // the desktop's settings may take a program's start, longer than a frame.
    static ScreenshotPreferences read(const Platform::Screenshots* service,
                                      const QString& configFolder, const QString& home);
    // The custom name alone, without asking for the folder; any thread.
    static std::optional<QString> readName();
    // True when screenshots land in `folder`: no location set, or the same folder once both
    // are made canonical.
    bool savesTo(const QString& folder) const;
};

// Whether the desktop groups its files into stacks. No Linux desktop does, so it is unknown.
namespace DesktopStacks {
std::optional<bool> isOn();
} // namespace DesktopStacks
