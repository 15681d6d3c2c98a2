#pragma once

// Simulated services for the input-sound objects. The shared player lives for the whole run,
// so each test starts it from a closed stream and no counts, and closes its stream again
// before the services it used go away. The recorded sets are the ones this build rendered (the
// app finds them through its install layout at launch, which a test program does not run).

#include "InputSounds/InputSoundPlayer.h"
#include "InputSoundsKit/InputSoundLibrary.h"
#include "Support/SimPlatform.h"

class InputSoundsTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        InputSoundLibrary::setSoundsDirectory(QStringLiteral(TOLVANE_TEST_SOUNDS_DIR));
        player().resetForTesting();
    }
    void TearDown() override
    {
        player().resetForTesting();
        SimPlatformTest::TearDown();
    }
    static InputSoundPlayer& player() { return InputSoundPlayer::shared(); }
    // The player reads the clock when a task runs, so what was posted runs first.
    void advance(qint64 milliseconds)
    {
        player().syncForTesting();
        sim.clock->nowValue = sim.clock->nowValue.addMSecs(milliseconds);
    }
};
