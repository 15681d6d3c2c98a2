// Writes Tolvane's recorded input-sound sets: every clip of every set rendered from our own
// recipes (deterministic, so each build writes the same bytes), as flat 44.1 kHz mono WAV
// files "<set>-<token>-<nn>.wav", and "MANIFEST.md" listing each clip with its SHA-256.
//
// Usage: make-input-sound-sets OUTPUT_FOLDER

#include "FileKit/AtomicFile.h"
#include "InputSoundsKit/InputSoundLibrary.h"
#include "InputSoundsKit/InputSoundSynthesis.h"
#include "InputSoundsKit/WavFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstdio>

using InputSoundSynthesis::Noise;
using InputSoundSynthesis::Partial;
using InputSoundSynthesis::Recipe;

namespace {

struct Sound {
    const char* token;
    int count;
    // Recipe of clip n (a base recipe, varied by n).
    Recipe recipe;
};

struct Set {
    const char* name;
    const char* description;
    std::vector<Sound> sounds;
};

// Each set has its own length, ring and brightness, so no two styles sound alike.
std::vector<Set> sets()
{
    return {
        {"manual",
         "Classic Typewriter: type bars striking the platen, the space bar, the carriage return "
         "and the bell with the carriage return",
         {{"key",
           7,
           {0.15,
            0.24f,
            {{210, 1.0, 0.03, 0, 0.001}, {1450, 0.5, 0.012, 0.002, 0.0005}},
            {{0.9, 0.006, 0.5, true, 0, 0.0002}}}},
          {"space",
           3,
           {0.15, 0.22f, {{150, 1.0, 0.035, 0, 0.002}}, {{0.6, 0.01, 0.3, true, 0, 0.0005}}}},
          {"return",
           1,
           {0.9,
            0.24f,
            {{170, 1.0, 0.08, 0, 0.003}, {120, 0.8, 0.12, 0.55, 0.003}},
            {{0.5, 0.3, 0.2, true, 0, 0.01}, {0.7, 0.04, 0.5, true, 0.55, 0.001}}}}}},
        {"electric",
         "Electric Typewriter: a motor-driven strike and its hum",
         {{"key",
           7,
           {0.08,
            0.22f,
            {{1250, 1.0, 0.014, 0, 0.0005}, {95, 0.4, 0.05, 0, 0.004}},
            {{0.5, 0.004, 0.4, true, 0, 0.0002}}}},
          {"space", 3, {0.08, 0.2f, {{900, 1.0, 0.016, 0, 0.0008}}, {}}},
          {"return", 1, {0.4, 0.22f, {{700, 1.0, 0.06, 0, 0.002}, {95, 0.6, 0.15, 0, 0.01}}, {}}}}},
        {"clicky",
         "Mechanical (Clicky): a switch's click jacket and the key bottoming out",
         {{"key",
           7,
           {0.06,
            0.2f,
            {{3800, 0.4, 0.006, 0, 0.0002}},
            {{1.0, 0.009, 0.9, true, 0, 0.0001}, {0.6, 0.006, 0.9, true, 0.012, 0.0001}}}},
          {"space",
           3,
           {0.07, 0.2f, {{2100, 0.5, 0.008, 0, 0.0003}}, {{1.0, 0.01, 0.8, true, 0, 0.0001}}}},
          {"return",
           1,
           {0.07, 0.2f, {{2400, 0.5, 0.009, 0, 0.0003}}, {{1.0, 0.012, 0.8, true, 0, 0.0001}}}}}},
        {"softmech",
         "Soft Mechanical: a dampened linear switch, mostly thock",
         {{"key",
           7,
           {0.11,
            0.22f,
            {{430, 1.0, 0.02, 0, 0.001}, {860, 0.25, 0.01, 0, 0.001}},
            {{0.3, 0.01, 0.05, false, 0, 0.001}}}},
          {"space", 3, {0.12, 0.22f, {{330, 1.0, 0.024, 0, 0.0012}}, {}}},
          {"return", 1, {0.12, 0.22f, {{380, 1.0, 0.024, 0, 0.0012}}, {}}}}},
        {"laptop",
         "Modern Laptop: a shallow scissor key",
         {{"key",
           7,
           {0.04, 0.18f, {{5600, 1.0, 0.0065, 0, 0.0003}, {8200, 0.3, 0.003, 0, 0.0002}}, {}}},
          {"space", 3, {0.05, 0.18f, {{4100, 1.0, 0.008, 0, 0.0003}}, {}}},
          {"return", 1, {0.05, 0.18f, {{4600, 1.0, 0.008, 0, 0.0003}}, {}}}}},
        {"mouseclick",
         "Classic Click: a mouse button's micro switch",
         {{"click",
           8,
           {0.036, 0.2f, {{1050, 1.0, 0.008, 0, 0.0003}}, {{0.4, 0.002, 0.6, true, 0, 0.0001}}}}}},
    };
}

// The second typewriter return: the bell, then the carriage.
Recipe bellAndCarriage()
{
    return {1.1,
            0.24f,
            {{2093, 0.8, 0.25, 0, 0.001},
             {4186, 0.2, 0.1, 0, 0.001},
             {170, 1.0, 0.08, 0.35, 0.003},
             {120, 0.8, 0.12, 0.75, 0.003}},
            {{0.5, 0.3, 0.2, true, 0.35, 0.01}, {0.7, 0.04, 0.5, true, 0.75, 0.001}}};
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    return FileKit::replace(path, bytes).isWritten();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-input-sound-sets OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    QString manifest = QStringLiteral(
        "# Input sound clips\n\n"
        "Rendered by the build from Tolvane's own recipes (44.1 kHz, mono, 32-bit float).\n\n"
        "| clip | set | sound | frames | sha256 |\n|---|---|---|---|---|\n");
    const QString rate = QString::number(static_cast<int>(InputSoundLibrary::sampleRate));
    for (const Set& set : sets()) {
        const QString name = QString::fromLatin1(set.name);
        for (const Sound& sound : set.sounds) {
            std::vector<Recipe> clips;
            for (int n = 0; n < sound.count; ++n) {
                Recipe r = InputSoundSynthesis::vary(sound.recipe, n);
                // Beyond the four variations the lengths step a little, so no clip repeats.
                r.length *= 1.0 + 0.03 * (n / 4);
                clips.push_back(r);
            }
            if (name == QLatin1String("manual") && QLatin1String(sound.token) == "return")
                clips.push_back(bellAndCarriage());
            for (size_t n = 0; n < clips.size(); ++n) {
                const QString file = QStringLiteral("%1-%2-%3.wav")
                                         .arg(name, QLatin1String(sound.token))
                                         .arg(n + 1, 2, 10, QLatin1Char('0'));
                const auto seed = InputSoundSynthesis::hashValueStable(file);
                const auto samples =
                    InputSoundSynthesis::render(clips[n], InputSoundLibrary::sampleRate, seed);
                const QByteArray bytes = WavFile::write(*samples, static_cast<int>(rate.toInt()));
                if (!writeFile(QDir(folder).filePath(file), bytes)) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                    return 1;
                }
                const QString digest = QString::fromLatin1(
                    QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
                manifest += QStringLiteral("| `%1` | %2 | %3 | %4 | `%5` |\n")
                                .arg(file, name, QLatin1String(sound.token))
                                .arg(samples->size())
                                .arg(digest);
            }
        }
    }
    manifest += QStringLiteral("\nSets:\n");
    for (const Set& set : sets())
        manifest += QStringLiteral("- %1: %2\n")
                        .arg(QLatin1String(set.name), QString::fromUtf8(set.description));
    if (!writeFile(QDir(folder).filePath(QStringLiteral("MANIFEST.md")), manifest.toUtf8())) {
        std::fprintf(stderr, "cannot write MANIFEST.md\n");
        return 1;
    }
    return 0;
}
