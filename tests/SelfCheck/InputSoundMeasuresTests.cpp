// What the input sound suite reads from clips and from the sounds folder's manifest.

#include "SelfCheck/Suites/InputSoundMeasures.h"

#include <gtest/gtest.h>

#include <ostream>

namespace InputSoundMeasures {
void PrintTo(const ManifestRow& row, std::ostream* out)
{
    *out << row.clip.toStdString() << " " << row.digest.toStdString();
}
} // namespace InputSoundMeasures

namespace {

using InputSoundMeasures::ManifestRow;

TEST(InputSoundMeasuresTest, ManifestRowsAreTheTableLinesNamingAWavClip)
{
    struct Case {
        const char* line;
        QList<ManifestRow> rows;
    };
    const Case cases[] = {
        {"| `manual-key-01.wav` | manual | key | 4410 | `ab12` |",
         {{QStringLiteral("manual-key-01.wav"), QStringLiteral("ab12")}}},
        // An empty cell still counts as a piece once trimmed.
        {"| `a.wav` |  | key | 3 | `cd` |", {{QStringLiteral("a.wav"), QStringLiteral("cd")}}},
        // The digest without its ticks, and a row without its outer bars.
        {"|`b.wav`|set|sound|9|ef|", {{QStringLiteral("b.wav"), QStringLiteral("ef")}}},
        {"`d.wav` | s | k | 1 | `aa`", {{QStringLiteral("d.wav"), QStringLiteral("aa")}}},
        {"| clip | set | sound | frames | sha256 |", {}},
        {"|---|---|---|---|---|", {}},
        {"| `c.wav` | set | sound | `ff` |", {}},
        {"| `notes.txt` | set | sound | 1 | `00` |", {}},
        {"| c.wav | set | sound | 1 | `00` |", {}},
        {"Rendered by the build | from recipes | 44.1 kHz | mono | float", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(InputSoundMeasures::manifestRows(QString::fromUtf8(c.line)), c.rows);
    }
    const QString table = QStringLiteral("# Clips\n\n| clip | set | sound | frames | sha256 |\n"
                                         "|---|---|---|---|---|\n| `x.wav` | s | k | 1 | `11` |\n"
                                         "| `y.wav` | s | k | 1 | `22` |\n");
    EXPECT_EQ(InputSoundMeasures::manifestRows(table),
              (QList<ManifestRow>{{QStringLiteral("x.wav"), QStringLiteral("11")},
                                  {QStringLiteral("y.wav"), QStringLiteral("22")}}));
}

TEST(InputSoundMeasuresTest, TwoClipsDifferInCharacterOnlyWhenTwoFeaturesDo)
{
    struct Case {
        const char* label;
        InputSoundMeasures::Features a;
        InputSoundMeasures::Features b;
        int differing;
    };
    const Case cases[] = {
        {"the same clip", {1000, 0.1, 500, 0.4}, {1000, 0.1, 500, 0.4}, 0},
        {"only brighter (pitch)", {1000, 0.1, 500, 0.4}, {1000, 0.3, 500, 0.4}, 1},
        {"brighter and longer", {1000, 0.1, 500, 0.4}, {2000, 0.3, 500, 0.4}, 2},
        {"a fifth apart is not different", {1000, 0.1, 500, 0.4}, {800, 0.1, 500, 0.4}, 0},
        {"just over a fifth is", {1000, 0.1, 500, 0.4}, {799, 0.1, 500, 0.4}, 1},
        {"zeros are alike", {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        {"a tiny value against zero differs", {0, 0, 0, 1e-6}, {0, 0, 0, 0}, 1},
        {"all four", {100, 0.1, 50, 0.1}, {1000, 0.5, 900, 0.9}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(InputSoundMeasures::differs(c.a, c.b), c.differing);
        EXPECT_EQ(InputSoundMeasures::differs(c.b, c.a), c.differing);
    }
}

TEST(InputSoundMeasuresTest, FeaturesOfAClip)
{
    const std::vector<float> clip{0.0f, 0.5f, -0.5f, 0.1f, 0.02f};
    const auto f = InputSoundMeasures::features(clip);
    EXPECT_EQ(f[0], 5);
    EXPECT_DOUBLE_EQ(f[1], 2.0 / 5.0) << "two sign changes in five samples";
    EXPECT_EQ(f[2], 3) << "the last sample above a tenth of the peak";
    EXPECT_FLOAT_EQ(InputSoundMeasures::peak(clip), 0.5f);

    EXPECT_EQ(InputSoundMeasures::features({}), (InputSoundMeasures::Features{0, 0, 0, 0}));
    EXPECT_EQ(InputSoundMeasures::peak({}), 0.0f);

    // A dull clip keeps most of its energy under the low-pass, a bright one almost none.
    const std::vector<float> dull(4000, 0.2f);
    std::vector<float> bright(4000);
    for (size_t i = 0; i < bright.size(); ++i)
        bright[i] = i % 2 ? -0.2f : 0.2f;
    EXPECT_GT(InputSoundMeasures::features(dull)[3], 0.9);
    EXPECT_LT(InputSoundMeasures::features(bright)[3], 0.01);
    EXPECT_NEAR(InputSoundMeasures::features(bright)[1], 1.0, 0.001);
    EXPECT_EQ(InputSoundMeasures::features(dull)[1], 0.0);
}

} // namespace
