#include "Floating/Look/Color.h"
#include "Floating/Look/StoredColor.h"

#include <gtest/gtest.h>

TEST(StoredColor, WritesSixUpperCaseDigits)
{
    const struct {
        QColor color;
        const char* text;
    } cases[] = {
        {QColor::fromRgbF(1, 1, 1), "FFFFFF"},
        {QColor::fromRgbF(1, 0, 0, 0.3f), "FF0000"},     // alpha is dropped
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f), "808080"},  // 127.5 rounds away from zero
        {QColor::fromRgbF(1.2f, -0.1f, 0.0f), "FF0000"}, // out of range clamps
        {QColor(), "808080"},                            // no RGB equivalent: mid grey
        {Color::hex(0x16161C), "16161C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoredColor::hex(c.color), QString::fromLatin1(c.text));
    }
}

TEST(StoredColor, ReadsOnlyValidText)
{
    const struct {
        std::optional<QString> text;
        std::optional<QRgb> rgb;
    } cases[] = {
        {QStringLiteral("FF8000"), qRgb(255, 128, 0)},
        {QStringLiteral("ff8000"), qRgb(255, 128, 0)},
        {QStringLiteral("+12345"), qRgb(0x01, 0x23, 0x45)},
        {QStringLiteral("-00000"), qRgb(0, 0, 0)},
        {QStringLiteral("-00001"), std::nullopt},
        {QStringLiteral("FF800"), std::nullopt},
        {QStringLiteral("FF80000"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("GG0000"), std::nullopt},
        {QStringLiteral("#FF800"), std::nullopt},
        {QStringLiteral(" FF800"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        const auto color = StoredColor::color(c.text);
        ASSERT_EQ(color.has_value(), c.rgb.has_value());
        if (color) {
            EXPECT_EQ(color->rgba(), *c.rgb);
            EXPECT_EQ(color->alpha(), 255);
        }
    }
    EXPECT_EQ(StoredColor::hex(*StoredColor::color(QStringLiteral("ff8000"))),
              QStringLiteral("FF8000"));
}
