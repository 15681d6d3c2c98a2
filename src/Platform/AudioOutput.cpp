#include "Platform/AudioOutput.h"

namespace Platform {

double PcmClip::seconds() const
{
    return samples ? static_cast<double>(samples->size()) / AudioOutput::sampleRate : 0.0;
}

} // namespace Platform
