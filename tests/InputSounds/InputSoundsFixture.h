#pragma once

// Simulated services for the input-sound objects. The shared player lives for the whole run,
// so each test starts it from a closed stream and no counts, and closes its stream again
// before the services it used go away.

#include "InputSounds/InputSoundPlayer.h"
#include "Support/SimPlatform.h"

class InputSoundsTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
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
