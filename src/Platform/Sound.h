#pragma once

// The system alert sound, for a refused action (a paste that is not a number). Owned by the
// Platform registry; main thread only.

namespace Platform {

class Sound {
public:
    virtual ~Sound() = default;
    virtual void alert() = 0;
};

} // namespace Platform
