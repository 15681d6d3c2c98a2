// The clip and mixer code the sound output calls, compiled into the "sound" module as well: the
// module reaches nothing of the app but what it is handed (the app's build batches these
// sources, so they are included here rather than listed twice).
#include "Platform/AudioOutput.cpp"
#include "Platform/VoiceMixer.cpp"
