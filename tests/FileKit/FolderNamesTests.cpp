#include "FileKit/FolderNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

// Only entries that are not folders, end in the suffix, are not hidden and whose names are not
// UTF-8 count: the ones every listing of the toolkit leaves out unsaid.
TEST(FolderNames, CountsTheFilesNamedOutsideUtf8)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const auto make = [&](const QByteArray& name) {
        FILE* file = std::fopen((folder + name).constData(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    };
    make("plain.json");
    make("caf\xc3\xa9.json"); // UTF-8
    make("caf\xe9.json");     // Latin-1
    make("\xff.json");        // no text at all
    make("\xff.txt");         // another suffix
    make(".\xff.json");       // hidden, as a sync placeholder is
    ::mkdir((folder + "dir\xff.json").constData(), 0700);
    EXPECT_EQ(FileKit::misnamedFiles(dir.path(), ".json"), 2);
    EXPECT_EQ(FileKit::misnamedFiles(dir.path(), ".txt"), 1);
    EXPECT_EQ(FileKit::misnamedFiles(dir.path() + QStringLiteral("/missing"), ".json"), 0);
}
