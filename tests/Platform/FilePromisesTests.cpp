#include "Platform/FilePromises.h"

#include <gtest/gtest.h>

using Platform::FilePromises;

TEST(FilePromisesTest, AnOfferedNameNeverLeavesTheDropsFolder)
{
    struct Case {
        QByteArray offered;
        QString name;
    };
    const Case cases[] = {
        {"../../etc/passwd", QStringLiteral("passwd")},
        {"file:///home/u/Report%20one.pdf", QStringLiteral("Report%20one.pdf")},
        {"..", QStringLiteral("Dropped file")},
        {"", QStringLiteral("Dropped file")},
        {"a\nb\x01.txt", QStringLiteral("ab.txt")},
        {QByteArray(300, 'n'), QString(255, u'n')},
        {"caf\xc3\xa9.txt", QStringLiteral("caf\u00e9.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered.toStdString());
        EXPECT_EQ(FilePromises::safeFileName(c.offered), c.name);
    }
}
