#pragma once

#include "InputSounds/InputSoundTypes.h"
#include "InputSoundsKit/InputSoundLibrary.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QThread;

// Plays input sounds at once from any thread without making the caller wait: every call only
// posts to the player's own thread "com.tolvane.inputsounds", which owns all of its state, the
// six-voice mixer and the audio stream. A press, a style or a volume goes through a mailbox of
// fixed size: no allocation, no lock, and no system call while the stream is open. The stream opens
// at a sound and closes 5 s after the last one; presses made faster than 12 ms apart are thinned.
// Used by the monitor (main thread and the tap thread), the settings and the previews.
class InputSoundPlayer {
public:
    using Sound = InputSoundRules::Sound;
    using Samples = InputSoundLibrary::Samples;

    static constexpr qint64 thinningMilliseconds = 12;
    static constexpr int idlePauseMilliseconds = 5000;
    static constexpr int voiceCount = 6;

    static InputSoundPlayer& shared();
    InputSoundPlayer();
    ~InputSoundPlayer();

    void preload();
    // `eventTime` is the display's time of the press in milliseconds (0 when unknown); the
    // thinning goes by it where both presses have one.
    void play(Sound sound, quint32 eventTime = 0);
    void setStyles(KeyboardSoundStyle keyboard, MouseSoundStyle mouse);
    // 0.8 × the volume limited to 0 … 1 (a volume that is not a number counts as 0.5).
    void setVolume(float volume);
    // A few keystrokes, a space and a return in `style`; never thinned, never touching modes.
    void preview(KeyboardSoundStyle style);
    // A click and a double-click in `style`.
    void preview(MouseSoundStyle style);

    // For tests and the self-check runs: each waits for the player's thread (never call them
    // from it).
    struct Buffers {
        QMap<Sound, std::vector<Samples>> original;
        InputSoundLibrary::Library library;
    };
    struct Start {
        int voice;
        QString name; // "<style key> <sound word>"
        float gain;
        int variant;
    };
    void resetCountsForTesting();
    // Forgets everything a test left: pending previews, the open stream, a missing device,
    // the thinning and the counts.
    void resetForTesting();
    bool hasLimiterForTesting();
    bool isEngineRunning();
    QMap<Sound, int> counts();
    QString lastPlayedStyle();
    float currentVolume();
    Buffers buffersForTesting();
    // The sounds started since the last reset, oldest first.
    QList<Start> startsForTesting();
    // Whether the idle pause is pending; running it now, as its timer would.
    bool isIdlePausePendingForTesting();
    void runIdlePauseForTesting();
    // Plays every pending preview sound now, in order, instead of at its delay.
    void flushPreviewsForTesting();
    // Builds the library again from the current sounds folder.
    void rebuildLibraryForTesting();
    // Waits until everything posted before has run.
    void syncForTesting();
    // Runs `work` on the player's thread and waits for it; what was sent before and not yet
    // taken stays in the mailbox.
    void runOnThreadForTesting(const std::function<void()>& work);
    // How often a sender had to wake the player's thread.
    int wakesForTesting() const;

    QThread& thread() const;

private:
    class Engine;
    struct Command;
    struct Mailbox;
    void send(const Command& command);

    std::unique_ptr<QThread> thread_;
    std::unique_ptr<Mailbox> mailbox_;
    Engine* engine_ = nullptr;
};
