#pragma once

// Stand-in for the input-sound monitor until input sounds are built.
class InputSoundMonitor {
public:
    static InputSoundMonitor& shared();
    // Installs or removes the monitors the current sound modes ask for.
    void apply();
};
