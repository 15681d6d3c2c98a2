// The input sound suite: the settings and what a restart keeps, which press makes which sound,
// the sound sets themselves (the Original sample for sample, counts, the shipped clips against
// their manifest, loudness, character), the previews, both listening modes with events posted
// to our own window and a real key press into another program's window, secure input, the
// cost of one press, the volume, the idle stream and the taps going away. It drives the app's
// own settings, monitor and player and puts the user's modes, volume and styles back on every
// way out.

#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Floating/Panels/FloatingTools.h"
#include "InputSounds/InputSoundMonitor.h"
#include "InputSounds/InputSoundPlayer.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSounds/SystemwideInputTaps.h"
#include "InputSoundsKit/InputSoundLibrary.h"
#include "InputSoundsKit/InputSoundRules.h"
#include "InputSoundsKit/InputSoundSynthesis.h"
#include "Platform/Clock.h"
#include "Platform/KeyEvents.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/InputSoundMeasures.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QUuid>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace inputSounds {
namespace {

using Sound = InputSoundRules::Sound;
using Mode = InputSoundMode;
using Features = InputSoundMeasures::Features;
const QString suiteName = QStringLiteral("inputSoundChecks");

// The Original key, wide-key and click variations as they were settled; any change to their
// recipes or rendering shows here first.
constexpr quint64 referenceFingerprints[] = {7076282649580800898ull, 17737218096087718211ull,
                                             7649754599570762429ull, 13504506384497595112ull,
                                             2641942699745410632ull, 4705230835956183932ull,
                                             9131207556564991288ull};
const QStringList recordedKeyboardExpected{
    QStringLiteral("electricTypewriter"), QStringLiteral("laptop"), QStringLiteral("mechanical"),
    QStringLiteral("softMechanical"), QStringLiteral("typewriter")};
// Shipped clips listed in the manifest.
constexpr int manifestClipRows = 64;

InputSoundSettings& settings()
{
    return InputSoundSettings::shared();
}

InputSoundMonitor& monitor()
{
    return InputSoundMonitor::shared();
}

InputSoundPlayer& player()
{
    return InputSoundPlayer::shared();
}

QString soundName(Sound sound)
{
    switch (sound) {
    case Sound::key:
        return QStringLiteral("key");
    case Sound::wideKey:
        return QStringLiteral("wideKey");
    case Sound::returnKey:
        return QStringLiteral("returnKey");
    case Sound::click:
        break;
    }
    return QStringLiteral("click");
}

// "[key: 6, wideKey: 1]"; "[:]" when nothing played.
QString countsText(const QMap<Sound, int>& counts)
{
    if (counts.isEmpty())
        return QStringLiteral("[:]");
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts.append(soundName(it.key()) + QStringLiteral(": ") + QString::number(it.value()));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

int count(Sound sound)
{
    return player().counts().value(sound, 0);
}

bool noMonitoring()
{
    const auto& m = monitor();
    return !m.isListeningSystemwideKeys() && !m.isListeningSystemwideMouse() && !m.hasLocalKeys() &&
           !m.hasLocalMouse();
}

QString mouseName(MouseSoundStyle style)
{
    return InputSoundNames::title(style);
}

QString scratchSuiteName(const QString& prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

quint64 stamp()
{
    return static_cast<quint64>(Platform::clock().monotonicMilliseconds());
}

// ---- Events posted at the end of our own queue, to the calculator's window -------------------
void postKey(QWindow& window, Qt::Key key, bool isRepeat)
{
    auto* down = new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(), isRepeat);
    down->setTimestamp(stamp());
    QCoreApplication::postEvent(&window, down);
    auto* up = new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false);
    up->setTimestamp(stamp());
    QCoreApplication::postEvent(&window, up);
}

enum class MouseStep { down, up, dragged };

void postMouse(QWindow& window, std::initializer_list<MouseStep> steps)
{
    const QPointF local(20, 20);
    const QPointF global = window.mapToGlobal(local);
    for (const MouseStep step : steps) {
        QMouseEvent* event = nullptr;
        switch (step) {
        case MouseStep::down:
            event = new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier);
            break;
        case MouseStep::up:
            event = new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
            break;
        case MouseStep::dragged:
            event = new QMouseEvent(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton,
                                    Qt::NoModifier);
            break;
        }
        event->setTimestamp(stamp());
        QCoreApplication::postEvent(&window, event);
    }
}

void postClick(QWindow& window)
{
    postMouse(window, {MouseStep::down, MouseStep::up});
}

// ---- Phase 1: settings and what a restart keeps ------------------------------------------
void settingsPersistence()
{
    auto& store = Platform::defaultsStore();
    const QString name = scratchSuiteName(QStringLiteral("tolvane.selftest.sounds."));
    {
        const auto removeScratch = qScopeGuard([&store, name] { store.removeSuite(name); });
        Platform::UserDefaults& scratch = store.suite(name);
        InputSoundSettings first(&scratch);
        check(first.keyboardMode() == Mode::off && first.mouseMode() == Mode::off,
              QStringLiteral("both sounds are Off by default"));
        first.setKeyboardMode(Mode::systemwide);
        first.setMouseMode(Mode::tolvaneOnly);
        first.setVolume(0.3);
        InputSoundSettings second(&scratch);
        check(second.keyboardMode() == Mode::systemwide &&
                  second.mouseMode() == Mode::tolvaneOnly &&
                  std::abs(second.volume() - 0.3) < 0.001,
              QStringLiteral("the modes and volume are kept after a restart"));
    }
    // The scratch objects handed their volume to the one player: the user's level goes back.
    settings().setVolume(settings().volume());
    settings().setKeyboardMode(Mode::off);
    settings().setMouseMode(Mode::off);
}

// ---- Phase 2: the rules, no events ---------------------------------------------------------
void rules()
{
    const int letter = InputSoundMonitor::keyCode(Qt::Key_A).value_or(-1);
    check(InputSoundRules::keyDown(letter, false, false) == Sound::key,
          QStringLiteral("a letter key: a tick"));
    check(InputSoundRules::keyDown(49, false, false) == Sound::wideKey &&
              InputSoundRules::keyDown(36, false, false) == Sound::returnKey,
          QStringLiteral("space and return have their own sounds"));
    check(!InputSoundRules::keyDown(letter, true, false),
          QStringLiteral("a held key's repeats are silent"));
    check(!InputSoundRules::keyDown(letter, false, true) &&
              !InputSoundRules::keyDown(49, false, true) &&
              !InputSoundRules::keyDown(36, false, true),
          QStringLiteral("nothing while secure keyboard input is on"));

    const QPointF at(20, 20);
    const auto press = [&at](Qt::MouseButton button) {
        return QMouseEvent(QEvent::MouseButtonPress, at, at, button, button, Qt::NoModifier);
    };
    check(InputSoundMonitor::clicks(press(Qt::LeftButton)) &&
              InputSoundMonitor::clicks(press(Qt::RightButton)) &&
              InputSoundMonitor::clicks(press(Qt::MiddleButton)),
          QStringLiteral("every mouse button press clicks"));

    // Left up, right up, left dragged, moved, the wheel, a modifier key.
    const QMouseEvent leftUp(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                             Qt::NoModifier);
    const QMouseEvent rightUp(QEvent::MouseButtonRelease, at, at, Qt::RightButton, Qt::NoButton,
                              Qt::NoModifier);
    const QMouseEvent dragged(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton,
                              Qt::NoModifier);
    const QMouseEvent moved(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    const QWheelEvent wheel(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
    const QKeyEvent flags(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    const QEvent* silent[] = {&leftUp, &rightUp, &dragged, &moved, &wheel, &flags};
    bool none = true;
    for (const QEvent* event : silent) {
        if (InputSoundMonitor::clicks(*event)) {
            none = false;
            break;
        }
    }
    check(none,
          QStringLiteral("releases, drags, movement, scrolling and modifier keys are silent"));
}

// ---- Phase 3: the sound sets ---------------------------------------------------------------
const std::vector<float>& samples(const InputSoundLibrary::Samples& buffer)
{
    static const std::vector<float> empty;
    return buffer ? *buffer : empty;
}

std::vector<InputSoundLibrary::Samples> set(const InputSoundLibrary::Library& library,
                                            const QString& key)
{
    return library.value(key);
}

int variations(const InputSoundLibrary::Library& library, const QString& key)
{
    return static_cast<int>(library.value(key).size());
}

QString keyboardKey(KeyboardSoundStyle style, const char* sound)
{
    return QStringLiteral("keyboard.") + InputSoundNames::rawValue(style) + u'.' +
           QLatin1String(sound);
}

QString mouseKey(MouseSoundStyle style)
{
    return QStringLiteral("mouse.") + InputSoundNames::rawValue(style) + QStringLiteral(".click");
}

QStringList recordedKeyboardExpectation()
{
    const auto routed = SuiteFixtures::value(suiteName, QStringLiteral("recorded keyboard styles"));
    if (!routed)
        return recordedKeyboardExpected;
    QStringList names;
    for (const auto& value : routed->toArray())
        names.append(value.toString());
    return names;
}

void originalFingerprints(const InputSoundPlayer::Buffers& buffers)
{
    QList<quint64> prints;
    for (const Sound sound : {Sound::key, Sound::wideKey, Sound::click}) {
        for (const auto& buffer : buffers.original.value(sound))
            prints.append(InputSoundSynthesis::fingerprint(samples(buffer)));
    }
    const QList<quint64> reference(std::begin(referenceFingerprints),
                                   std::end(referenceFingerprints));
    check(prints == reference, QStringLiteral("Original is the first sound, sample for sample"),
          [prints] {
              QStringList numbers;
              for (const quint64 print : prints)
                  numbers.append(QString::number(print));
              return u'[' + numbers.join(QStringLiteral(", ")) + u']';
          });
}

void setCounts(const InputSoundLibrary::Library& library)
{
    bool four = true;
    for (const KeyboardSoundStyle style : InputSoundNames::keyboardStyles()) {
        if (style == KeyboardSoundStyle::original || InputSoundNames::isRecorded(style))
            continue;
        for (const char* sound : {"key", "wide", "return"})
            four = four && variations(library, keyboardKey(style, sound)) == 4;
    }
    for (const MouseSoundStyle style : InputSoundNames::mouseStyles()) {
        if (style == MouseSoundStyle::original || InputSoundNames::isRecorded(style))
            continue;
        four = four && variations(library, mouseKey(style)) == 4;
    }
    check(four, QStringLiteral("every synthesised style: its sounds, four variations each"));

    QStringList recorded;
    for (const KeyboardSoundStyle style : InputSoundNames::keyboardStyles()) {
        if (InputSoundNames::isRecorded(style))
            recorded.append(InputSoundNames::rawValue(style));
    }
    std::sort(recorded.begin(), recorded.end());
    check(recorded == recordedKeyboardExpectation(),
          QStringLiteral("recorded: both typewriters, Mechanical, Soft Mechanical, Modern Laptop"));

    for (const KeyboardSoundStyle style : InputSoundNames::keyboardStyles()) {
        if (!InputSoundNames::isRecorded(style))
            continue;
        const int keys = variations(library, keyboardKey(style, "key"));
        const int wide = variations(library, keyboardKey(style, "wide"));
        check(keys > 6 && wide == 3,
              InputSoundNames::title(style) +
                  QStringLiteral(": %1 recorded keystrokes, 3 space-bar strikes").arg(keys),
              [keys, wide] { return QStringLiteral("%1 / %2").arg(keys).arg(wide); });
    }
    check(variations(library, QStringLiteral("keyboard.typewriter.return")) == 2,
          QStringLiteral("Classic Typewriter: two recorded Returns"));

    QList<MouseSoundStyle> recordedMouse;
    for (const MouseSoundStyle style : InputSoundNames::mouseStyles()) {
        if (InputSoundNames::isRecorded(style))
            recordedMouse.append(style);
    }
    check(recordedMouse == QList<MouseSoundStyle>{MouseSoundStyle::classic} &&
              variations(library, QStringLiteral("mouse.classic.click")) == 8,
          QStringLiteral("Classic Click: 8 recorded clicks"));
}

void manifest()
{
    const auto folder = InputSoundLibrary::soundsDirectory();
    std::optional<QString> text;
    if (folder) {
        QFile file(QDir(*folder).filePath(QStringLiteral("MANIFEST.md")));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            const QString decoded = QString::fromUtf8(bytes);
            // Only text that reads back to the same bytes is UTF-8.
            if (decoded.toUtf8() == bytes)
                text = decoded;
        }
    }
    if (!text) {
        check(false,
              QStringLiteral("the clips and their manifest are in the app's Resources/Sounds"));
        return;
    }
    const QDir dir(*folder);
    const auto rows = InputSoundMeasures::manifestRows(*text);
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name.endsWith(QStringLiteral(".wav")))
            files.append(name);
    }
    std::sort(files.begin(), files.end());
    QStringList named;
    QStringList mismatched;
    for (const auto& row : rows) {
        named.append(row.clip);
        QFile clip(dir.filePath(row.clip));
        if (!clip.open(QIODevice::ReadOnly)) {
            mismatched.append(row.clip);
            continue;
        }
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(clip.readAll(), QCryptographicHash::Sha256).toHex());
        if (digest != row.digest)
            mismatched.append(row.clip);
    }
    std::sort(named.begin(), named.end());
    const qsizetype rowCount = rows.size();
    const qsizetype fileCount = files.size();
    check(rowCount == manifestClipRows && named == files && mismatched.isEmpty(),
          QStringLiteral("every shipped clip is in the manifest, byte for byte"),
          [rowCount, fileCount, mismatched] {
              return QStringLiteral("%1 rows, %2 files, mismatched ").arg(rowCount).arg(fileCount) +
                     CheckText::quotedList(mismatched);
          });
}

void noSynthesisForRecordedStyles()
{
    const auto saved = InputSoundLibrary::soundsDirectory();
    InputSoundLibrary::setSoundsDirectory(
        QDir(QDir::tempPath()).filePath(scratchSuiteName(QStringLiteral("no-sounds-"))));
    const auto found = InputSoundLibrary::recordings();
    InputSoundLibrary::setSoundsDirectory(saved);
    bool standIn = false;
    const auto& recipes = InputSoundLibrary::recipes();
    for (auto it = recipes.cbegin(); it != recipes.cend(); ++it) {
        for (const QString& style : InputSoundLibrary::recorded().keys())
            standIn = standIn || it.key().startsWith(QStringLiteral("keyboard.") + style + u'.');
        for (const QString& style : InputSoundLibrary::recordedMouse().keys())
            standIn = standIn || it.key().startsWith(QStringLiteral("mouse.") + style + u'.');
    }
    check(found.isEmpty() && !standIn,
          QStringLiteral("no synthesised stand-in exists for a recorded style"));
}

void loudness(const InputSoundPlayer::Buffers& buffers)
{
    bool modest = true;
    float loudest = 0;
    const auto measure = [&modest, &loudest](const std::vector<InputSoundLibrary::Samples>& list) {
        for (const auto& buffer : list) {
            const auto& s = samples(buffer);
            const bool finite =
                std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); });
            const float top = InputSoundMeasures::peak(s);
            loudest = std::max(loudest, top);
            modest = modest && finite && top > 0.05f && top <= 0.3f;
        }
    };
    for (const auto& list : buffers.original)
        measure(list);
    for (const auto& list : buffers.library)
        measure(list);
    check(modest,
          QStringLiteral("every sound audible but modest (peak \u2264 0.3, nothing clipped)"),
          [loudest] { return QString::number(double(loudest)); });

    bool distinct = true;
    for (const auto& list : buffers.library) {
        std::set<quint64> prints;
        for (const auto& buffer : list)
            prints.insert(InputSoundSynthesis::fingerprint(samples(buffer)));
        distinct = distinct && prints.size() == list.size();
    }
    check(distinct, QStringLiteral("variations really differ from each other"));
}

Features firstFeatures(const std::vector<InputSoundLibrary::Samples>& list)
{
    return InputSoundMeasures::features(list.empty() ? samples(nullptr) : samples(list.front()));
}

// Pairs (earlier first) whose clips differ in fewer than two features.
QStringList alike(const QList<std::pair<QString, Features>>& styles)
{
    QStringList pairs;
    for (qsizetype i = 0; i < styles.size(); ++i) {
        for (qsizetype j = i + 1; j < styles.size(); ++j) {
            if (InputSoundMeasures::differs(styles[i].second, styles[j].second) < 2)
                pairs.append(styles[i].first + u'/' + styles[j].first);
        }
    }
    return pairs;
}

void character(const InputSoundPlayer::Buffers& buffers)
{
    QList<std::pair<QString, Features>> keyboard;
    for (const KeyboardSoundStyle style : InputSoundNames::keyboardStyles()) {
        const auto list = style == KeyboardSoundStyle::original
                              ? buffers.original.value(Sound::key)
                              : set(buffers.library, keyboardKey(style, "key"));
        keyboard.append({InputSoundNames::title(style), firstFeatures(list)});
    }
    const QStringList keyboardPairs = alike(keyboard);
    check(keyboardPairs.isEmpty(),
          QStringLiteral("all %1 keyboard styles differ in character (not only pitch)")
              .arg(keyboard.size()),
          [keyboardPairs] { return CheckText::quotedList(keyboardPairs); });

    QList<std::pair<QString, Features>> mouse;
    for (const MouseSoundStyle style : InputSoundNames::mouseStyles()) {
        const auto list = style == MouseSoundStyle::original
                              ? buffers.original.value(Sound::click)
                              : set(buffers.library, mouseKey(style));
        mouse.append({mouseName(style), firstFeatures(list)});
    }
    const QStringList mousePairs = alike(mouse);
    check(mousePairs.isEmpty(), QStringLiteral("the four mouse styles differ in character"),
          [mousePairs] { return CheckText::quotedList(mousePairs); });

    const auto returns = set(buffers.library, QStringLiteral("keyboard.typewriter.return"));
    check(std::all_of(returns.begin(), returns.end(),
                      [](const auto& buffer) { return samples(buffer).size() > 35280; }),
          QStringLiteral(
              "Classic Typewriter's Returns: the carriage, and the bell with the carriage"));

    // The mechanical style's label follows its title here, which names no switch maker.
    const std::pair<const char*, const char*> brightness[] = {
        {"manual typewriter", "keyboard.typewriter.key"},
        {"electric typewriter", "keyboard.electricTypewriter.key"},
        {"clicky mechanical", "keyboard.mechanical.key"},
        {"soft mechanical", "keyboard.softMechanical.key"}};
    for (const auto& [label, key] : brightness) {
        const Features f = firstFeatures(set(buffers.library, QLatin1String(key)));
        info(QLatin1String(label) + QStringLiteral(" key: brightness %1, ring %2 samples, body %3")
                                        .arg(f[1], 0, 'f', 3)
                                        .arg(static_cast<qint64>(f[2]))
                                        .arg(f[3], 0, 'f', 2));
    }
    check(player().hasLimiterForTesting(),
          QStringLiteral("a limiter keeps overlapping sounds from clipping"));
}

// ---- Phase 4: previews ---------------------------------------------------------------------
void previews()
{
    for (const KeyboardSoundStyle style : InputSoundNames::keyboardStyles()) {
        player().resetCountsForTesting();
        player().preview(style);
        // The eight sounds are spread over 0.9 s; waited for, not slept through.
        const auto all = [] {
            return count(Sound::key) >= 6 && count(Sound::wideKey) >= 1 &&
                   count(Sound::returnKey) >= 1;
        };
        waitUntil(2000, all);
        settle(150);
        const auto counts = player().counts();
        const QString last = player().lastPlayedStyle();
        const QString expected = QStringLiteral("keyboard.") + InputSoundNames::rawValue(style);
        check(counts.value(Sound::key) == 6 && counts.value(Sound::wideKey) == 1 &&
                  counts.value(Sound::returnKey) == 1 && !counts.contains(Sound::click) &&
                  last == expected,
              QStringLiteral("Preview ") + InputSoundNames::title(style) +
                  QStringLiteral(": a few keystrokes, a space and a return"),
              [counts, last] { return countsText(counts) + u' ' + last; });
    }
    for (const MouseSoundStyle style : InputSoundNames::mouseStyles()) {
        player().resetCountsForTesting();
        player().preview(style);
        waitUntil(2000, [] { return count(Sound::click) >= 3; });
        settle(150);
        const auto counts = player().counts();
        const QString last = player().lastPlayedStyle();
        check(counts.value(Sound::click) == 3 &&
                  last == QStringLiteral("mouse.") + InputSoundNames::rawValue(style),
              QStringLiteral("Preview ") + mouseName(style) +
                  QStringLiteral(": a click and a double-click"),
              [counts, last] { return countsText(counts) + u' ' + last; });
    }
    check(noMonitoring(), QStringLiteral("previews never turn on any monitoring"));
}

// ---- Phase 5: styles and what a restart keeps --------------------------------------------
void stylePersistence()
{
    auto& store = Platform::defaultsStore();
    const QString name = scratchSuiteName(QStringLiteral("tolvane.selftest.soundstyles."));
    {
        const auto removeScratch = qScopeGuard([&store, name] { store.removeSuite(name); });
        Platform::UserDefaults& scratch = store.suite(name);
        InputSoundSettings first(&scratch);
        check(first.keyboardStyle() == KeyboardSoundStyle::original &&
                  first.mouseStyle() == MouseSoundStyle::original,
              QStringLiteral("Original is the default style"));
        first.setKeyboardStyle(KeyboardSoundStyle::typewriter);
        first.setMouseStyle(MouseSoundStyle::mechanical);
        InputSoundSettings second(&scratch);
        check(second.keyboardStyle() == KeyboardSoundStyle::typewriter &&
                  second.mouseStyle() == MouseSoundStyle::mechanical,
              QStringLiteral("the chosen styles are kept after a restart"));
    }
    // The scratch objects handed their styles to the one player: the user's go back.
    settings().setKeyboardStyle(settings().keyboardStyle());
    settings().setMouseStyle(settings().mouseStyle());
}

// ---- Phase 6: Tolvane Only, events in our own window --------------------------------------
// False when there was no window to type in (the suite then ends).
bool inAppMode()
{
    settle(300);
    check(noMonitoring(), QStringLiteral("Off: nothing is watched"));
    auto& calculator = FloatingTools::host(FloatingToolID::calculator);
    calculator.show();
    settle(800);
    QWindow* window = calculator.panel() ? calculator.panel()->windowHandle() : nullptr;
    if (!window) {
        check(false, QStringLiteral("a Tolvane window to type in"));
        return false;
    }

    settings().setKeyboardMode(Mode::tolvaneOnly);
    settings().setMouseMode(Mode::tolvaneOnly);
    settle(300);
    check(monitor().hasLocalKeys() && monitor().hasLocalMouse() &&
              !monitor().isListeningSystemwideKeys() && !monitor().isListeningSystemwideMouse(),
          QStringLiteral("Tolvane Only: in-app monitors only, no system-wide taps"));

    player().resetCountsForTesting();
    for (int i = 0; i < 3; ++i) {
        postKey(*window, Qt::Key_F13, false);
        settle(60);
    }
    postKey(*window, Qt::Key_F13, true);
    settle(100);
    check(count(Sound::key) == 3,
          QStringLiteral("Tolvane Only: each key press in Tolvane ticks once; the repeat doesn't"),
          [] { return countsText(player().counts()); });

    postClick(*window);
    settle(60);
    postClick(*window);
    settle(30);
    postClick(*window);
    settle(60);
    postMouse(*window, {MouseStep::down, MouseStep::dragged, MouseStep::dragged, MouseStep::dragged,
                        MouseStep::up});
    settle(100);
    check(count(Sound::click) == 4,
          QStringLiteral("a click sounds once, a double-click twice (once per press), a drag once "
                         "at its start"),
          [] { return countsText(player().counts()); });

    InputSoundRules::setSecureInputOverride(true);
    postKey(*window, Qt::Key_F13, false);
    settle(100);
    InputSoundRules::setSecureInputOverride(std::nullopt);
    check(count(Sound::key) == 3,
          QStringLiteral("secure input: Tolvane's own key presses are silent too"));

    const KeyboardSoundStyle keyboardStyle = settings().keyboardStyle();
    const MouseSoundStyle mouseStyle = settings().mouseStyle();
    for (const KeyboardSoundStyle style :
         {KeyboardSoundStyle::mechanical, KeyboardSoundStyle::minimal,
          KeyboardSoundStyle::original}) {
        settings().setKeyboardStyle(style);
        settle(50);
        // Forgets the last style too, so a press that does not sound cannot pass.
        player().resetCountsForTesting();
        postKey(*window, Qt::Key_F13, false);
        settle(80);
        check(player().lastPlayedStyle() ==
                  QStringLiteral("keyboard.") + InputSoundNames::rawValue(style),
              QStringLiteral("switching to ") + InputSoundNames::title(style) +
                  QStringLiteral(" applies to the next key press"));
    }
    settings().setMouseStyle(MouseSoundStyle::soft);
    settle(50);
    player().resetCountsForTesting();
    postClick(*window);
    settle(80);
    check(player().lastPlayedStyle() == QStringLiteral("mouse.soft"),
          QStringLiteral("switching the mouse style applies to the next click"));
    settings().setKeyboardStyle(keyboardStyle);
    settings().setMouseStyle(mouseStyle);

    settings().setMouseMode(Mode::off);
    player().resetCountsForTesting();
    postClick(*window);
    postKey(*window, Qt::Key_F13, false);
    settle(150);
    {
        const auto counts = player().counts();
        check(!counts.contains(Sound::click) && counts.value(Sound::key) == 1,
              QStringLiteral("mouse Off, keyboard on: only keys sound (independent)"),
              [counts] { return countsText(counts); });
    }

    settings().setKeyboardMode(Mode::off);
    player().resetCountsForTesting();
    postKey(*window, Qt::Key_F13, false);
    settle(150);
    check(player().counts().isEmpty() && !monitor().hasLocalKeys() && !monitor().hasLocalMouse(),
          QStringLiteral("Off stops the sounds immediately"));
    calculator.close();
    settle(400);
    return true;
}

// ---- Phase 7: Systemwide -------------------------------------------------------------------
// A press of F19 typed on the display, into whichever window has the keyboard; false when it
// could not be sent. F19 is bound to nothing; F18, the usual unassigned key elsewhere, is Paste
// to Qt programs on X11 and would paste the clipboard into that window.
bool pressUnassignedKey()
{
    return Platform::keyEvents().post(QStringLiteral("F19"), 0);
}

void systemwideMode()
{
    settings().setKeyboardMode(Mode::systemwide);
    settings().setMouseMode(Mode::systemwide);
    settle(400);
    const auto& permissions = Platform::permissions();
    const bool accessibility = permissions.isAccessibilityTrusted();
    const bool inputMonitoring = permissions.isInputMonitoringGranted();
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    info(QStringLiteral("key permission: accessibility ") + flag(accessibility) +
         QStringLiteral(", input monitoring ") + flag(inputMonitoring));
    const bool permitted = accessibility || inputMonitoring;
    check(monitor().isListeningSystemwideMouse(),
          QStringLiteral("Systemwide mouse: a listen-only tap (no permission needed)"));
    const bool keyTap = monitor().isListeningSystemwideKeys();
    check(keyTap == permitted,
          QStringLiteral("Systemwide keys: a listen-only tap once a key permission is granted"));
    check(!monitor().hasLocalKeys() && !monitor().hasLocalMouse(),
          QStringLiteral("\u2026 and no in-app monitors as well (no double sounds)"));

    if (keyTap) {
        player().resetCountsForTesting();
        const bool sent = pressUnassignedKey();
        waitUntil(2000, [] { return count(Sound::key) >= 1; });
        settle(200);
        const auto heard = player().counts();
        check(sent && heard.value(Sound::key) == 1,
              QStringLiteral("a real key press anywhere is heard, once (F19, unassigned)"),
              [heard, sent] {
                  return countsText(heard) + (sent ? QString() : QStringLiteral(" (not sent)"));
              });
        std::optional<Platform::KeyEvents::SecureInputHold> secure;
        secure.emplace();
        player().resetCountsForTesting();
        const bool sentSecure = pressUnassignedKey();
        settle(400);
        secure.reset();
        const auto muted = player().counts();
        check(sentSecure && !muted.contains(Sound::key),
              QStringLiteral("while secure keyboard input is on, no key sounds"),
              [muted, sentSecure] {
                  return countsText(muted) +
                         (sentSecure ? QString() : QStringLiteral(" (not sent)"));
              });
    }

    const KeyboardSoundStyle keyboardStyle = settings().keyboardStyle();
    settings().setKeyboardStyle(KeyboardSoundStyle::typewriter);
    settle(50);

    // Straight into the tap's handler on this thread: the decision and the hand-off to the
    // player, without the tap's own thread.
    auto own = std::make_unique<SystemwideInputTaps>();
    player().resetCountsForTesting();
    const qint64 start = Platform::clock().monotonicMilliseconds();
    for (int i = 0; i < 200; ++i) {
        Platform::InputTap::Press press;
        press.isKey = true;
        // Key codes 0 to 39 in turn: ordinary keys and Return (36).
        press.key = i % 40 == 36 ? Platform::InputTap::KeyKind::returnKey
                                 : Platform::InputTap::KeyKind::ordinary;
        press.isRepeat = i % 10 == 9;
        own->handle(press);
    }
    const qint64 end = Platform::clock().monotonicMilliseconds();
    settle(300);
    const double perPress = double(end - start) / 200.0;
    check(perPress < 0.5, QStringLiteral("handling a key press takes well under a millisecond"),
          [perPress] { return QString::asprintf("%.3f ms", perPress); });
    const auto burst = player().counts();
    check(burst.value(Sound::key) < 181,
          QStringLiteral("a burst faster than typing is thinned, not stacked"),
          [burst] { return countsText(burst); });

    const double volume = settings().volume();
    settings().setVolume(0.25);
    settle(100);
    const float level = player().currentVolume();
    check(std::abs(level - 0.2f) < 0.001f, QStringLiteral("the volume slider sets the sound level"),
          [level] { return QString::number(double(level)); });
    settings().setVolume(volume);

    // The stream closes five quiet seconds after the last sound.
    waitUntil(6000, [] { return !player().isEngineRunning(); });
    check(!player().isEngineRunning(),
          QStringLiteral("after a few quiet seconds the audio engine pauses"));
    info(QStringLiteral("idle CPU with both systemwide: %1%").arg(processCPU(10000), 0, 'f', 2));

    settings().setKeyboardMode(Mode::off);
    settings().setMouseMode(Mode::off);
    settle(300);
    check(!monitor().isListeningSystemwideKeys() && !monitor().isListeningSystemwideMouse(),
          QStringLiteral("Off removes the system-wide taps immediately"));
    own.reset();
    settings().setKeyboardStyle(keyboardStyle);
}

// The user's sound settings as the suite found them: modes, volume, styles, and the mode each
// device was last on in (setting a mode records it).
struct Saved {
    Mode keyboard;
    Mode mouse;
    double volume;
    KeyboardSoundStyle keyboardStyle;
    MouseSoundStyle mouseStyle;
    std::optional<QJsonValue> keyboardLastOn;
    std::optional<QJsonValue> mouseLastOn;
};

const QString keyboardLastOnKey = QStringLiteral("inputSounds.keyboardLastOnMode");
const QString mouseLastOnKey = QStringLiteral("inputSounds.mouseLastOnMode");

Saved save()
{
    auto& defaults = Platform::userDefaults();
    const auto& s = settings();
    return {s.keyboardMode(),
            s.mouseMode(),
            s.volume(),
            s.keyboardStyle(),
            s.mouseStyle(),
            defaults.value(keyboardLastOnKey),
            defaults.value(mouseLastOnKey)};
}

void restore(const Saved& saved)
{
    InputSoundRules::setSecureInputOverride(std::nullopt);
    auto& s = settings();
    s.setKeyboardStyle(saved.keyboardStyle);
    s.setMouseStyle(saved.mouseStyle);
    s.setKeyboardMode(saved.keyboard);
    s.setMouseMode(saved.mouse);
    // Also when unchanged, so the player's level is the user's again.
    s.setVolume(saved.volume);
    auto& defaults = Platform::userDefaults();
    for (const auto& [key, value] : {std::pair{keyboardLastOnKey, saved.keyboardLastOn},
                                     std::pair{mouseLastOnKey, saved.mouseLastOn}}) {
        if (value)
            defaults.setValue(key, *value);
        else
            defaults.remove(key);
    }
    // The run may end right after this suite, before the settings' own delayed write.
    defaults.synchronize();
}

} // namespace
} // namespace inputSounds

void inputSoundChecks(const SelfCheckContext& context)
{
    Q_UNUSED(context)
    using namespace inputSounds;
    const Saved saved = save();
    const auto putBack = qScopeGuard([saved] { restore(saved); });

    settingsPersistence();
    rules();
    const auto buffers = player().buffersForTesting();
    originalFingerprints(buffers);
    setCounts(buffers.library);
    manifest();
    noSynthesisForRecordedStyles();
    loudness(buffers);
    character(buffers);
    previews();
    stylePersistence();
    if (!inAppMode())
        return;
    systemwideMode();
}

} // namespace FloatingCalculatorSelfTest
