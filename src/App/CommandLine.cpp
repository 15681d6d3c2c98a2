#include "App/CommandLine.h"

#include <array>

namespace {

// A name ending in "=" takes a value; the others are matched whole.
constexpr std::array<std::string_view, 17> optionNames{
    "--show-floating=",
    "--version",
    "--help",
    "--selftest",
    "--paste-selftest",
    "--floating-selftest",
    "--floating-selftest-only=",
    "--floating-tools",
    "--floating-calculator",
    "--floating-repro",
    "--floating-timer-spaces",
    "--dump-items",
    "--shelf-livecheck",
    "--no-live-shelf",
    "--shelf-capture-icons",
    "--share-pictures",
    "--onboarding-simulate-new-install",
};

constexpr std::string_view optionText =
    "Usage: tolvane [--show-floating=TOOL[,TOOL...]]\n"
    "       tolvane --version\n"
    "       tolvane --help\n"
    "\n"
    "Options:\n"
    "  --show-floating=TOOLS  Open the named floating tools, a comma-separated list such\n"
    "                         as calculator, currency, timer or worldClock, in the running\n"
    "                         instance or in the one this starts.\n"
    "  --version              Print the version and the identity of the executable, then\n"
    "                         exit.\n"
    "  --help                 Print these options, then exit.\n"
    "\n"
    "The check, capture and sample-data modes of the test identities refuse to run without\n"
    "a scratch store in APP_STORE:\n"
    "  --selftest, --paste-selftest, --floating-selftest, --floating-selftest-only=KEY,\n"
    "  --floating-tools, --floating-calculator, --floating-repro, --floating-timer-spaces,\n"
    "  --dump-items, --shelf-livecheck, --no-live-shelf, --shelf-capture-icons,\n"
    "  --share-pictures, --onboarding-simulate-new-install\n"
    "\n"
    "See tolvane(1) for the environment, the files and the exit status.\n";

} // namespace

bool CommandLine::isKnown(std::string_view argument)
{
    for (const auto name : optionNames) {
        if (name.ends_with('=') ? argument.starts_with(name) : argument == name)
            return true;
    }
    return false;
}

CommandLine::Reading CommandLine::read(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--help")
            return {Request::help, {}};
        if (argument == "--version")
            return {Request::version, {}};
        if (argument.starts_with("--") && !isKnown(argument))
            return {Request::unknown, argument};
    }
    return {};
}

std::string_view CommandLine::optionList()
{
    return optionText;
}
