// Runs a Kit's tests under a comma-decimal locale, so that any text the Kit formats or
// reads through the process locale (printf, strtod, QLocale()) would show up as a failure.

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

// Guards the guard: were the locale not pinned, the other tests would prove nothing.
TEST(LocalePinning, QtDefaultLocaleUsesTheDecimalComma)
{
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));
}

int main(int argc, char** argv)
{
    // de_DE.UTF-8 may not be generated on a machine; Qt's German default locale always is.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "de_DE.utf8") == nullptr) {
        std::fprintf(stderr, "note: de_DE.UTF-8 is not generated here; only Qt's default "
                             "locale is German for this run\n");
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
