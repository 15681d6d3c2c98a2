// Preloaded into the app by quit-during-sync.sh: a rename into a path holding
// $HOLD_RENAME_INTO waits until the process has begun to exit, and the exit then lasts a while.
// That is how a worker left running at quit (a write held up by a busy disk) meets the end of
// a process on a loaded machine, made certain: the work goes on while the process ends.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Never destroyed: a held rename waits on it through the end of the process.
struct Exit {
    std::mutex mutex;
    std::condition_variable begun;
    bool hasBegun = false;
};
Exit& processExit()
{
    static auto* const exit = new Exit;
    return *exit;
}

void say(const std::string& line)
{
    const std::string text = "hold-rename: " + line + "\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text.data(), text.size());
}

// Runs once the program's own static objects are destroyed, as the last libraries go.
__attribute__((destructor)) void exitLingers()
{
    auto& exit = processExit();
    {
        std::lock_guard lock(exit.mutex);
        exit.hasBegun = true;
        exit.begun.notify_all();
    }
    say("the process exits; a held rename goes on");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

} // namespace

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    const char* held = std::getenv("HOLD_RENAME_INTO");
    if (held && *held && std::strstr(to, held)) {
        say(std::string("holding the rename to ") + to);
        auto& exit = processExit();
        std::unique_lock lock(exit.mutex);
        // Never for ever: a run that never exits still ends its test.
        exit.begun.wait_for(lock, std::chrono::seconds(20), [&exit] { return exit.hasBegun; });
    }
    return real(from, to);
}
