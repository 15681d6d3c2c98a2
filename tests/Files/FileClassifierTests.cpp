#include "FilesTestSupport.h"

#include "Files/FileClassifier.h"
#include "Files/FileEntry.h"
#include "Files/FolderIndex.h"
#include "Platform/FileMetadata.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

class FileClassifierTest : public FilesTest {
protected:
    FileClassifier everything() const
    {
        const auto all = FileSource::everything();
        return FileClassifier(QSet<FileCategory>(all.begin(), all.end()),
                              FileClassifier::defaultScreenshotPrefixes());
    }
    FileClassifier desktop() const
    {
        const auto d = FileSource::desktopCategories();
        return FileClassifier(QSet<FileCategory>(d.begin(), d.end()),
                              FileClassifier::defaultScreenshotPrefixes());
    }
};

// One file per kind, classified as the folder index reads it: by name where the name says,
// by content where it does not.
TEST_F(FileClassifierTest, EveryKindOfFileLandsInItsCategory)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<FileCategory> all;     // with every category kept
        std::optional<FileCategory> desktop; // with the Desktop tool's five
    };
    const Case cases[] = {
        {"Report.pdf", "%PDF-1.4\n", FileCategory::pdfs, FileCategory::pdfs},
        {"Holiday.png", pngBytes(), FileCategory::images, FileCategory::images},
        {"Logo.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>", FileCategory::images,
         FileCategory::images},
        {"Clip.mp4", "", FileCategory::movies, FileCategory::movies},
        {"Film.mov", "", FileCategory::movies, FileCategory::movies},
        {"Notes.txt", "plain", FileCategory::documents, FileCategory::documents},
        {"Readme.md", "# title", FileCategory::documents, FileCategory::documents},
        {"Letter.rtf", "{\\rtf1 x}", FileCategory::documents, FileCategory::documents},
        {"Table.csv", "a,b", FileCategory::documents, FileCategory::documents},
        {"Server.log", "line", FileCategory::documents, FileCategory::documents},
        // Office files are zip archives inside; their own type wins over the ancestor's.
        {"Essay.docx", "PK\x03\x04", FileCategory::documents, FileCategory::documents},
        {"Essay.odt", "PK\x03\x04", FileCategory::documents, FileCategory::documents},
        {"Book.epub", "PK\x03\x04", FileCategory::documents, FileCategory::documents},
        {"main.cpp", "int main(){}", FileCategory::other, std::nullopt},
        {"run.sh", "#!/bin/sh\n", FileCategory::other, std::nullopt},
        {"data.json", "{}", FileCategory::other, std::nullopt},
        {"feed.xml", "<?xml version='1.0'?><a/>", FileCategory::other, std::nullopt},
        {"page.html", "<html></html>", FileCategory::other, std::nullopt},
        {"Bundle.zip", "PK\x03\x04", FileCategory::archives, std::nullopt},
        {"logs.tar.gz", "\x1f\x8b", FileCategory::archives, std::nullopt},
        {"App.AppImage", "", FileCategory::appsInstallers, std::nullopt},
        {"tool.deb", "!<arch>\n", FileCategory::appsInstallers, std::nullopt},
        {"tool.rpm", "", FileCategory::appsInstallers, std::nullopt},
        {"disk.iso", "", FileCategory::appsInstallers, std::nullopt},
        {"editor.desktop", "[Desktop Entry]\n", FileCategory::appsInstallers, std::nullopt},
        {"song.mp3", "", FileCategory::other, std::nullopt},
        {"blob.bin", QByteArray(64, '\0'), FileCategory::other, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto url = QUrl::fromLocalFile(write(QString::fromUtf8(c.name), c.bytes));
        const auto all = FolderIndex::entry(url, everything());
        ASSERT_TRUE(all.has_value());
        EXPECT_EQ(all->category, c.all);
        EXPECT_EQ(FolderIndex::entry(url, desktop()).has_value(), c.desktop.has_value());
        if (c.desktop) {
            EXPECT_EQ(FolderIndex::entry(url, desktop())->category, *c.desktop);
        }
    }
}

TEST_F(FileClassifierTest, NoTypeGivesNothingWhateverIsWanted)
{
    const auto url = QUrl::fromLocalFile(path(QStringLiteral("x.png")));
    EXPECT_EQ(everything().category(url, std::optional<QString>()), std::nullopt);
    EXPECT_EQ(desktop().category(url, std::optional<QString>(), true), std::nullopt);
}

TEST_F(FileClassifierTest, ScreenshotsByNameFlagAndMark)
{
    // The marks live in the simulated metadata here; the real attribute is tested below.
    struct Case {
        const char* name;
        std::optional<bool> flag;
        std::optional<bool> mark;
        bool screenshotsWanted;
        std::optional<FileCategory> expected;
    };
    const auto shot = FileCategory::screenshots;
    const auto image = FileCategory::images;
    const Case cases[] = {
        {"Screenshot 2026-11-14 at 12.00.00.png", {}, {}, true, shot},
        {"Screenshot 2026-11-14 at 12.00.00.png", {}, {}, false, image},
        {"Screenshot from 2026-11-14 12-00-00.png", {}, {}, true, shot},
        {"Screenshot 2026-11-14 at 12.00.00.png", {}, false, true, image},
        {"Holiday.png", {}, true, true, shot},
        {"Screen Shot 2020-01-01 at 9.00.00.png", false, {}, true, shot},
        {"Holiday.png", true, {}, true, shot},
        {"Holiday.png", true, {}, false, image},
        {"Screenshots.png", {}, {}, true, image},
        {"Screenshot-1.png", {}, {}, true, image},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " flag " + (c.flag ? std::to_string(*c.flag) : "-") +
                     " mark " + (c.mark ? std::to_string(*c.mark) : "-"));
        const auto file = path(QStringLiteral("shots/") + QString::fromUtf8(c.name));
        auto metadata = std::make_shared<Platform::sim::SimFileMetadata>();
        if (c.mark)
            metadata->setScreenCapture(file, *c.mark);
        QSet<FileCategory> wanted{FileCategory::images};
        if (c.screenshotsWanted)
            wanted << shot;
        const FileClassifier classifier(
            wanted, {QStringLiteral("Screenshot"), QStringLiteral("Screen Shot")}, metadata);
        EXPECT_EQ(
            classifier.category(QUrl::fromLocalFile(file), QStringLiteral("image/png"), c.flag),
            c.expected);
    }
}

TEST_F(FileClassifierTest, ScreenshotsWithoutImagesDropPlainImages)
{
    const FileClassifier classifier({FileCategory::screenshots}, {QStringLiteral("Screenshot")});
    const auto type = std::optional<QString>(QStringLiteral("image/png"));
    EXPECT_EQ(classifier.category(QUrl::fromLocalFile(path(QStringLiteral("Holiday.png"))), type),
              std::nullopt);
    EXPECT_EQ(
        classifier.category(QUrl::fromLocalFile(path(QStringLiteral("Screenshot 1.png"))), type),
        FileCategory::screenshots);
}

// The attribute on a real file, as screenshot tools and the sample files write it.
TEST_F(FileClassifierTest, ScreenCaptureAttributeOnDisk)
{
    Platform::linux_backend::StatxFileMetadata metadata;
    const auto file =
        write(QStringLiteral("mark/Screenshot 2026-01-02 at 10.00.00.png"), pngBytes());
    if (const auto error = metadata.setScreenCapture(file, false))
        GTEST_SKIP() << "this file system refuses user extended attributes ("
                     << std::strerror(*error) << ")";
    EXPECT_EQ(metadata.screenCapture(file), false);
    const FileClassifier classifier({FileCategory::images, FileCategory::screenshots},
                                    {QStringLiteral("Screenshot")},
                                    std::make_shared<Platform::linux_backend::StatxFileMetadata>());
    // The mark says no: the name does not get a say.
    EXPECT_EQ(classifier.category(QUrl::fromLocalFile(file), QStringLiteral("image/png")),
              FileCategory::images);
    ASSERT_EQ(metadata.setScreenCapture(file, true), std::nullopt);
    EXPECT_EQ(metadata.screenCapture(file), true);
    const auto other = write(QStringLiteral("mark/unmarked.png"), pngBytes());
    EXPECT_EQ(metadata.screenCapture(other), std::nullopt);
}

TEST_F(FileClassifierTest, PropertyListBooleans)
{
    struct Case {
        QByteArray bytes;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {Platform::FileMetadata::binaryPropertyListBoolean(true), true},
        {Platform::FileMetadata::binaryPropertyListBoolean(false), false},
        {"<?xml version=\"1.0\"?><plist version=\"1.0\"><true/></plist>", true},
        {"<plist version=\"1.0\"><integer>0</integer></plist>", false},
        {"<plist version=\"1.0\"><string>yes</string></plist>", std::nullopt},
        {Platform::FileMetadata::binaryPropertyListBoolean(true).left(20), std::nullopt},
        {"bplist00garbage-garbage-garbage-garbage-garbage", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(Platform::FileMetadata::propertyListBoolean(c.bytes), c.expected);
    }
}

TEST_F(FileClassifierTest, DefaultPrefixesAddTheUsersOwnName)
{
    // Linux screenshot tools keep no name of their own, so only the built-in two remain.
    EXPECT_EQ(FileClassifier::defaultScreenshotPrefixes(),
              (QStringList{QStringLiteral("Screenshot"), QStringLiteral("Screen Shot")}));
}

TEST_F(FileClassifierTest, EntryDetailJoinsExtensionAndSize)
{
    struct Case {
        const char* name;
        std::optional<QString> description;
        std::optional<qint64> size;
        const char* expected;
    };
    const Case cases[] = {
        {"Report.pdf", QStringLiteral("PDF document"), 1234567, "PDF · 1.2 MB"},
        {"Makefile", QStringLiteral("Makefile"), std::nullopt, "Makefile"},
        {"README", std::nullopt, std::nullopt, ""},
        {"photo.jpeg", std::nullopt, 999, "JPEG · 999 bytes"},
        {"a.zip", std::nullopt, 12345, "ZIP · 12 KB"},
        {"disk.iso", std::nullopt, 4700000000, "ISO · 4.7 GB"},
        {".hidden", QStringLiteral("text"), 1, "text · 1 byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileEntry e;
        e.name = QString::fromUtf8(c.name);
        e.typeDescription = c.description;
        e.size = c.size;
        EXPECT_EQ(e.detail(), QString::fromUtf8(c.expected));
    }
}

TEST_F(FileClassifierTest, EntriesOfTheIndexLeaveOutHiddenLinkedAndUnknown)
{
    const auto classifier = everything();
    write(QStringLiteral("kept.txt"));
    write(QStringLiteral(".hidden.txt"));
    folder(QStringLiteral("Projects"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("kept.txt")), path(QStringLiteral("link.txt"))));
    const auto entry = [&](const char* name) {
        return FolderIndex::entry(QUrl::fromLocalFile(path(QString::fromUtf8(name))), classifier);
    };
    ASSERT_TRUE(entry("kept.txt"));
    EXPECT_EQ(entry("kept.txt")->size, 1);
    EXPECT_EQ(entry("kept.txt")->typeIdentifier, QStringLiteral("text/plain"));
    EXPECT_TRUE(entry("kept.txt")->date.isValid());
    EXPECT_FALSE(entry(".hidden.txt"));
    EXPECT_FALSE(entry("link.txt"));
    EXPECT_FALSE(entry("gone.txt"));
    ASSERT_TRUE(entry("Projects"));
    EXPECT_EQ(entry("Projects")->category, FileCategory::folders);
    EXPECT_EQ(entry("Projects")->size, std::nullopt);
    // Without the folders category a folder is no entry.
    EXPECT_FALSE(
        FolderIndex::entry(QUrl::fromLocalFile(path(QStringLiteral("Projects"))), desktop()));
}

TEST_F(FileClassifierTest, ScreenshotPreferencesSaveFolder)
{
    const auto desktopFolder = folder(QStringLiteral("home/Desktop"));
    const auto pictures = folder(QStringLiteral("home/Pictures/Shots"));
    ScreenshotPreferences none;
    EXPECT_TRUE(none.savesTo(desktopFolder));
    sim.screenshots->folder = pictures;
    const auto read = ScreenshotPreferences::read();
    EXPECT_EQ(read.location, pictures);
    EXPECT_EQ(read.name, std::nullopt);
    EXPECT_FALSE(read.savesTo(desktopFolder));
    EXPECT_TRUE(read.savesTo(pictures + QStringLiteral("/")));
    // A link to the folder is the same folder.
    ASSERT_TRUE(QFile::link(pictures, path(QStringLiteral("home/ShotsLink"))));
    EXPECT_TRUE(read.savesTo(path(QStringLiteral("home/ShotsLink"))));
}

} // namespace
