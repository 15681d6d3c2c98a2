#pragma once

#include <QString>

namespace Platform {

// The user's folders: the home folder and the XDG base directories, as this process sees them
// (an isolated run points them at its scratch home before Qt starts).
class Paths {
public:
    virtual ~Paths() = default;
    virtual QString home() const = 0;
    virtual QString configHome() const = 0; // $XDG_CONFIG_HOME, else ~/.config
    virtual QString dataHome() const = 0;   // $XDG_DATA_HOME, else ~/.local/share
    virtual QString cacheHome() const = 0;  // $XDG_CACHE_HOME, else ~/.cache
    virtual QString stateHome() const = 0;  // $XDG_STATE_HOME, else ~/.local/state
    virtual QString tempDirectory() const = 0;
};

} // namespace Platform
