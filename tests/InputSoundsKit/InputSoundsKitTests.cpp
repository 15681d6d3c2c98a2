#include "InputSoundsKit/InputSoundLibrary.h"
#include "InputSoundsKit/InputSoundRules.h"
#include "InputSoundsKit/InputSoundSynthesis.h"
#include "InputSoundsKit/WavFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

using InputSoundRules::Sound;
namespace Synth = InputSoundSynthesis;

namespace {

float peakOf(const std::vector<float>& s)
{
    float m = 0;
    for (float v : s)
        m = std::max(m, std::abs(v));
    return m;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

std::vector<float> ramp(size_t n)
{
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<float>(i) / static_cast<float>(n) * 0.5f;
    return s;
}

// Restores the sounds folder a test pointed elsewhere.
struct SoundsFolder {
    std::optional<QString> saved = InputSoundLibrary::soundsDirectory();
    explicit SoundsFolder(std::optional<QString> folder)
    {
        InputSoundLibrary::setSoundsDirectory(std::move(folder));
    }
    ~SoundsFolder() { InputSoundLibrary::setSoundsDirectory(saved); }
};

} // namespace

TEST(InputSoundRulesTest, KeyDownGivesTheSoundOfItsKeyUnlessRepeatedOrSecure)
{
    const struct {
        int64_t code;
        std::optional<Sound> sound;
    } cases[] = {{0, Sound::key},        {36, Sound::returnKey}, {48, Sound::wideKey},
                 {49, Sound::wideKey},   {50, Sound::key},       {51, Sound::wideKey},
                 {76, Sound::returnKey}, {117, Sound::wideKey}};
    for (const auto& c : cases) {
        for (const bool repeat : {false, true}) {
            for (const bool secure : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << c.code << " repeat " << repeat << " secure " << secure);
                const auto expected = repeat || secure ? std::nullopt : c.sound;
                EXPECT_EQ(InputSoundRules::keyDown(c.code, repeat, secure), expected);
            }
        }
    }
}

TEST(InputSoundRulesTest, TheSecureInputOverrideWinsUntilCleared)
{
    EXPECT_FALSE(InputSoundRules::secureInput(false));
    InputSoundRules::setSecureInputOverride(true);
    EXPECT_TRUE(InputSoundRules::secureInput(false));
    InputSoundRules::setSecureInputOverride(false);
    EXPECT_FALSE(InputSoundRules::secureInput(true));
    InputSoundRules::setSecureInputOverride(std::nullopt);
    EXPECT_TRUE(InputSoundRules::secureInput(true));
}

TEST(InputSoundSynthesisTest, StableHashAndVariations)
{
    EXPECT_EQ(Synth::hashValueStable(QString()), 1469598103934665603LL);
    EXPECT_EQ(Synth::hashValueStable(QStringLiteral("a")), 4953267810257967366LL);

    const Synth::Recipe r{
        0.02, 0.1f, {{1000, 1.0, 0.01, 0.001, 0.002}}, {{0.5, 0.01, 0.3, true, 0, 0.001}}};
    const struct {
        int variant;
        double frequency, decay, amplitude;
    } cases[] = {{0, 1000, 0.01, 1.0},   {1, 975, 0.0108, 0.95}, {2, 1028, 0.0092, 1.0},
                 {3, 990, 0.0104, 0.92}, {5, 975, 0.0108, 0.95}, {-1, 1000, 0.01, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        const auto v = Synth::vary(r, c.variant);
        EXPECT_DOUBLE_EQ(v.partials[0].frequency, c.frequency);
        EXPECT_DOUBLE_EQ(v.partials[0].decay, c.decay);
        EXPECT_DOUBLE_EQ(v.partials[0].amplitude, c.amplitude);
        EXPECT_EQ(v.partials[0].delay, 0.001);
        EXPECT_EQ(v.partials[0].attack, 0.002);
        EXPECT_DOUBLE_EQ(v.noises[0].decay, c.decay);
        EXPECT_EQ(v.noises[0].amplitude, 0.5);
        EXPECT_EQ(v.length, 0.02);
    }
}

TEST(InputSoundSynthesisTest, RenderIsNormalisedFadedAndSeededOnlyThroughNoise)
{
    const auto& minimal = InputSoundLibrary::recipes()[QStringLiteral("keyboard.minimal.key")];
    const auto a = Synth::render(minimal, 44100, 7);
    ASSERT_EQ(a->size(), 882u);
    EXPECT_EQ(a->back(), 0.0f);
    EXPECT_EQ(peakOf(*a), 0.1f);
    EXPECT_EQ(*a, *Synth::render(minimal, 44100, 12345)) << "no noise: the seed changes nothing";

    const auto& soft = InputSoundLibrary::recipes()[QStringLiteral("mouse.soft.click")];
    EXPECT_EQ(*Synth::render(soft, 44100, 3), *Synth::render(soft, 44100, 3));
    EXPECT_NE(*Synth::render(soft, 44100, 3), *Synth::render(soft, 44100, 4));
}

TEST(InputSoundSynthesisTest, TheOriginalSetMatchesItsFingerprints)
{
    const auto set = Synth::originalSet(44100);
    ASSERT_EQ(set.key.size(), 3u);
    ASSERT_EQ(set.wideKey.size(), 2u);
    ASSERT_EQ(set.click.size(), 2u);
    for (const auto& k : set.key) {
        EXPECT_EQ(k->size(), 1323u);
        EXPECT_EQ(k->front(), 0.0f) << "the ramp starts at 0";
    }
    EXPECT_EQ(set.wideKey[0]->size(), 1984u);
    EXPECT_EQ(set.click[0]->size(), 1102u);

    std::vector<uint64_t> prints;
    for (const auto* list : {&set.key, &set.wideKey, &set.click}) {
        for (const auto& b : *list) {
            prints.push_back(Synth::fingerprint(*b));
            EXPECT_LT(peakOf(*b), 0.3f);
        }
    }
    const std::vector<uint64_t> golden = {7076282649580800898ull, 17737218096087718211ull,
                                          7649754599570762429ull, 13504506384497595112ull,
                                          2641942699745410632ull, 4705230835956183932ull,
                                          9131207556564991288ull};
    EXPECT_EQ(prints, golden);
}

TEST(WavFileTest, ReadsWhatItWritesAndRefusesDamagedOrUnknownFiles)
{
    const auto samples = ramp(100);
    const QByteArray good = WavFile::write(samples, 44100);
    const auto clip = WavFile::read(good);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->samples, samples);

    QByteArray cut = good.left(good.size() - 40);
    QByteArray claimsMore = good;
    qToLittleEndian<quint32>(0x7fffffff, claimsMore.data() + 40);
    QByteArray alaw = good;
    qToLittleEndian<quint16>(6, alaw.data() + 20);
    QByteArray eightBit = good;
    qToLittleEndian<quint16>(8, eightBit.data() + 34);
    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {{"empty", {}},
                   {"not RIFF", QByteArray("RIFX") + good.mid(4)},
                   {"cut short", cut},
                   {"a data size beyond the file", claimsMore},
                   {"an unknown format", alaw},
                   {"8-bit samples", eightBit}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(WavFile::read(c.bytes));
    }

    // 16-bit PCM reads as floats.
    QByteArray pcm16 = QByteArray("RIFF") + QByteArray(4, 0) + "WAVEfmt ";
    auto put32 = [&pcm16](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        pcm16.append(b, 4);
    };
    auto put16 = [&pcm16](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        pcm16.append(b, 2);
    };
    put32(16);
    put16(1);
    put16(2);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(16);
    pcm16.append("data", 4);
    put32(8);
    for (const qint16 v : {qint16(16384), qint16(0), qint16(-32768), qint16(5)})
        put16(static_cast<quint16>(v));
    const auto stereo = WavFile::read(pcm16);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->samples, (std::vector<float>{0.5f, -1.0f})) << "the first channel";
}

TEST(InputSoundLibraryTest, RecordingsPickTheirClipsByNameInOrderAndSkipTheUnfit)
{
    QTemporaryDir dir;
    const auto one = ramp(10);
    const auto two = ramp(20);
    writeBytes(dir.filePath("manual-key-02.wav"), WavFile::write(two, 44100));
    writeBytes(dir.filePath("manual-key-01.wav"), WavFile::write(one, 44100));
    writeBytes(dir.filePath("manual-keys.wav"), WavFile::write(ramp(30), 44100));
    writeBytes(dir.filePath("manual-Key-03.wav"), WavFile::write(ramp(40), 44100));
    writeBytes(dir.filePath("manual-key-04.WAV"), WavFile::write(ramp(50), 44100));
    writeBytes(dir.filePath("manual-key-05.wav"), WavFile::write(ramp(60), 48000));
    writeBytes(dir.filePath("manual-key-06.wav"), QByteArray("RIFF junk"));
    writeBytes(dir.filePath("manual-space-01.wav"), WavFile::write(ramp(70), 48000));
    writeBytes(dir.filePath("mouseclick-click-a.wav"), WavFile::write(ramp(80), 44100));
    QDir(dir.path()).mkdir("manual-key-07.wav");
    writeBytes(dir.filePath("MANIFEST.md"), "# clips\n");

    const SoundsFolder folder(dir.path());
    const auto rec = InputSoundLibrary::recordings();
    EXPECT_EQ(rec.keys(), (QStringList{"keyboard.typewriter.key", "mouse.classic.click"}))
        << "a sound whose only clip is unfit is left out";
    const auto& keys = rec[QStringLiteral("keyboard.typewriter.key")];
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(*keys[0], one);
    EXPECT_EQ(*keys[1], two);

    const auto all = InputSoundLibrary::make();
    EXPECT_TRUE(all.contains(QStringLiteral("keyboard.typewriter.key")));
    EXPECT_EQ(all[QStringLiteral("keyboard.minimal.key")].size(), 4u);
}

TEST(InputSoundLibraryTest, WithoutASoundsFolderOnlyTheFiveSynthesizedSoundsExist)
{
    for (const auto& missing :
         {std::optional<QString>(), std::optional<QString>("/nonexistent/no-sounds")}) {
        const SoundsFolder folder(missing);
        EXPECT_TRUE(InputSoundLibrary::recordings().isEmpty());
        const auto all = InputSoundLibrary::make();
        EXPECT_EQ(all.keys(), InputSoundLibrary::recipes().keys());
        for (const auto& buffers : all) {
            ASSERT_EQ(buffers.size(), 4u);
            EXPECT_NE(*buffers[0], *buffers[1]);
        }
    }
    // No recipe stands in for a recorded style.
    for (const auto& key : InputSoundLibrary::recipes().keys()) {
        for (const auto& style : InputSoundLibrary::recorded().keys())
            EXPECT_FALSE(key.startsWith("keyboard." + style + "."));
        for (const auto& style : InputSoundLibrary::recordedMouse().keys())
            EXPECT_FALSE(key.startsWith("mouse." + style + "."));
    }
}
