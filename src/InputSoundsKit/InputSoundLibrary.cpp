#include "InputSoundsKit/InputSoundLibrary.h"

#include "FileKit/RegularFile.h"
#include "InputSoundsKit/WavFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>

namespace InputSoundLibrary {

namespace {

// The shipped clips are well under a megabyte; anything far larger is not one of them.
constexpr qint64 largestClipBytes = 16 * 1024 * 1024;

QMutex directoryLock;
std::optional<QString> directory;

std::optional<std::vector<float>> load(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() > largestClipBytes)
        return std::nullopt;
    const FileKit::ReadResult read =
        FileKit::read(path, {largestClipBytes, FileKit::Links::refuse, false});
    if (!read.isLoaded())
        return std::nullopt;
    const auto clip = WavFile::read(read.bytes);
    if (!clip || clip->sampleRate != static_cast<int>(sampleRate) || clip->channels != 1 ||
        clip->samples.empty())
        return std::nullopt;
    return clip->samples;
}

void collect(Library& out, const QStringList& names, const QDir& dir, const QString& set,
             const QString& token, const QString& key)
{
    const QString prefix = set + QLatin1Char('-') + token + QLatin1Char('-');
    QStringList matching;
    for (const QString& name : names) {
        if (name.startsWith(prefix) && QFileInfo(name).suffix() == QLatin1String("wav"))
            matching << name;
    }
    std::stable_sort(matching.begin(), matching.end());
    std::vector<Samples> buffers;
    for (const QString& name : matching) {
        if (auto samples = load(dir.filePath(name)))
            buffers.push_back(std::make_shared<const std::vector<float>>(std::move(*samples)));
    }
    if (!buffers.empty())
        out.insert(key, std::move(buffers));
}

} // namespace

const QMap<QString, QString>& recorded()
{
    static const QMap<QString, QString> sets{
        {QStringLiteral("typewriter"), QStringLiteral("manual")},
        {QStringLiteral("electricTypewriter"), QStringLiteral("electric")},
        {QStringLiteral("mechanical"), QStringLiteral("clicky")},
        {QStringLiteral("softMechanical"), QStringLiteral("softmech")},
        {QStringLiteral("laptop"), QStringLiteral("laptop")}};
    return sets;
}

const QMap<QString, QString>& recordedMouse()
{
    static const QMap<QString, QString> sets{
        {QStringLiteral("classic"), QStringLiteral("mouseclick")}};
    return sets;
}

const QMap<QString, InputSoundSynthesis::Recipe>& recipes()
{
    using namespace InputSoundSynthesis;
    static const QMap<QString, Recipe> table{
        {QStringLiteral("keyboard.minimal.key"),
         {0.02, 0.1f, {{3400, 1.0, 0.0025, 0, 0.0008}, {6800, 0.12, 0.0015, 0, 0.0008}}, {}}},
        {QStringLiteral("keyboard.minimal.wide"),
         {0.022, 0.1f, {{2600, 1.0, 0.003, 0, 0.0008}}, {}}},
        {QStringLiteral("keyboard.minimal.return"),
         {0.055, 0.1f, {{2600, 1.0, 0.003, 0, 0.0008}, {3400, 1.0, 0.003, 0.03, 0.0008}}, {}}},
        {QStringLiteral("mouse.soft.click"),
         {0.05, 0.14f, {{520, 0.45, 0.01, 0, 0.0015}}, {{0.6, 0.008, 0.08, false, 0, 0.001}}}},
        {QStringLiteral("mouse.mechanical.click"),
         {0.03,
          0.22f,
          {{5200, 0.3, 0.002, 0, 0.0004}, {1900, 0.4, 0.005, 0.0009, 0.0004}},
          {{0.8, 0.0008, 0.7, true, 0, 0.0002}, {0.5, 0.0008, 0.7, true, 0.0009, 0.0002}}}}};
    return table;
}

std::optional<QString> soundsDirectory()
{
    QMutexLocker locker(&directoryLock);
    return directory;
}

void setSoundsDirectory(std::optional<QString> value)
{
    QMutexLocker locker(&directoryLock);
    directory = std::move(value);
}

Library make()
{
    Library out;
    for (auto it = recipes().cbegin(); it != recipes().cend(); ++it) {
        std::vector<Samples> buffers;
        const int64_t base = InputSoundSynthesis::hashValueStable(it.key());
        for (int v = 0; v < 4; ++v) {
            const auto seed = static_cast<int64_t>(static_cast<uint64_t>(base) + uint64_t(v));
            buffers.push_back(InputSoundSynthesis::render(InputSoundSynthesis::vary(it.value(), v),
                                                          sampleRate, seed));
        }
        out.insert(it.key(), std::move(buffers));
    }
    const Library recordedSets = recordings();
    for (auto it = recordedSets.cbegin(); it != recordedSets.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

Library recordings()
{
    Library out;
    const auto folder = soundsDirectory();
    if (!folder)
        return out;
    const QDir dir(*folder);
    if (!dir.exists())
        return out;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const struct {
        const char* token;
        const char* word;
    } keyboardTokens[] = {{"key", "key"}, {"space", "wide"}, {"return", "return"}};
    for (auto it = recorded().cbegin(); it != recorded().cend(); ++it) {
        for (const auto& t : keyboardTokens)
            collect(out, names, dir, it.value(), QLatin1String(t.token),
                    QStringLiteral("keyboard.") + it.key() + QLatin1Char('.') +
                        QLatin1String(t.word));
    }
    for (auto it = recordedMouse().cbegin(); it != recordedMouse().cend(); ++it)
        collect(out, names, dir, it.value(), QStringLiteral("click"),
                QStringLiteral("mouse.") + it.key() + QStringLiteral(".click"));
    return out;
}

} // namespace InputSoundLibrary
