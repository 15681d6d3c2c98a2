// The recorded sets the build renders: their manifest, counts, lengths, loudness, and that
// every style sounds unlike every other (not only in pitch).

#include "InputSoundsKit/ClipCharacter.h"
#include "InputSoundsKit/InputSoundLibrary.h"
#include "InputSoundsKit/InputSoundSynthesis.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

namespace {

using ClipCharacter::differs;
using ClipCharacter::features;
using ClipCharacter::Features;

class ShippedSoundSetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = InputSoundLibrary::soundsDirectory();
        InputSoundLibrary::setSoundsDirectory(QStringLiteral(TOLVANE_TEST_SOUNDS_DIR));
        library = InputSoundLibrary::make();
    }
    void TearDown() override { InputSoundLibrary::setSoundsDirectory(saved); }
    size_t count(const QString& key) const { return library.value(key).size(); }

    std::optional<QString> saved;
    InputSoundLibrary::Library library;
};

} // namespace

TEST_F(ShippedSoundSetsTest, EveryClipIsInTheManifestByteForByte)
{
    const QDir dir(QStringLiteral(TOLVANE_TEST_SOUNDS_DIR));
    QFile manifest(dir.filePath(QStringLiteral("MANIFEST.md")));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    QStringList rows;
    QStringList mismatched;
    for (const QString& line : QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'))) {
        QStringList pieces;
        for (const QString& p : line.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            pieces << p.trimmed();
        if (pieces.size() <= 4 || !pieces[0].startsWith(QLatin1Char('`')) ||
            !pieces[0].endsWith(QStringLiteral(".wav`")))
            continue;
        const QString name = pieces[0].mid(1, pieces[0].size() - 2);
        QString digest = pieces.last();
        digest.remove(QLatin1Char('`'));
        rows << name;
        QFile clip(dir.filePath(name));
        if (!clip.open(QIODevice::ReadOnly) ||
            QCryptographicHash::hash(clip.readAll(), QCryptographicHash::Sha256).toHex() !=
                digest.toLatin1())
            mismatched << name;
    }
    rows.sort();
    EXPECT_EQ(rows.size(), 64);
    EXPECT_EQ(rows, dir.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name));
    EXPECT_TRUE(mismatched.isEmpty()) << mismatched.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ShippedSoundSetsTest, EachRecordedSetHasItsClips)
{
    for (const QString& style : InputSoundLibrary::recorded().keys()) {
        SCOPED_TRACE(style.toStdString());
        EXPECT_GT(count("keyboard." + style + ".key"), 6u);
        EXPECT_EQ(count("keyboard." + style + ".wide"), 3u);
    }
    EXPECT_EQ(count("keyboard.typewriter.return"), 2u);
    EXPECT_EQ(count("mouse.classic.click"), 8u);
    for (const auto& b : library.value("keyboard.typewriter.return"))
        EXPECT_GT(b->size(), 35280u) << "the carriage return, and the bell with it";
}

TEST_F(ShippedSoundSetsTest, EverySoundIsAudibleButModestAndItsVariationsDiffer)
{
    const auto original = InputSoundSynthesis::originalSet(InputSoundLibrary::sampleRate);
    std::vector<InputSoundSynthesis::Samples> all;
    for (const auto* list : {&original.key, &original.wideKey, &original.click})
        all.insert(all.end(), list->begin(), list->end());
    for (auto it = library.cbegin(); it != library.cend(); ++it) {
        all.insert(all.end(), it.value().begin(), it.value().end());
        std::set<uint64_t> prints;
        for (const auto& b : it.value())
            prints.insert(InputSoundSynthesis::fingerprint(*b));
        EXPECT_EQ(prints.size(), it.value().size()) << it.key().toStdString();
    }
    for (const auto& b : all) {
        float peak = 0;
        for (float v : *b) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 0.3f);
    }
}

TEST_F(ShippedSoundSetsTest, StylesDifferInCharacterNotOnlyPitch)
{
    const auto original = InputSoundSynthesis::originalSet(InputSoundLibrary::sampleRate);
    const struct {
        const char* title;
        std::vector<float> first;
    } keyboard[] = {{"original", *original.key[0]},
                    {"typewriter", *library.value("keyboard.typewriter.key").at(0)},
                    {"electricTypewriter", *library.value("keyboard.electricTypewriter.key").at(0)},
                    {"mechanical", *library.value("keyboard.mechanical.key").at(0)},
                    {"softMechanical", *library.value("keyboard.softMechanical.key").at(0)},
                    {"laptop", *library.value("keyboard.laptop.key").at(0)},
                    {"minimal", *library.value("keyboard.minimal.key").at(0)}},
      mouse[] = {{"original", *original.click[0]},
                 {"classic", *library.value("mouse.classic.click").at(0)},
                 {"soft", *library.value("mouse.soft.click").at(0)},
                 {"mechanical", *library.value("mouse.mechanical.click").at(0)}};
    const auto alike = [](const auto& styles) {
        QStringList pairs;
        const size_t n = std::size(styles);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = i + 1; j < n; ++j) {
                if (differs(features(styles[i].first), features(styles[j].first)) < 2)
                    pairs << QStringLiteral("%1/%2").arg(styles[i].title, styles[j].title);
            }
        }
        return pairs.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(alike(keyboard), "");
    EXPECT_EQ(alike(mouse), "");
}
