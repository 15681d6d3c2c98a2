#pragma once

#include <string_view>

// The options the executables take, read in `main` before anything starts: "--help" and
// "--version" answer and exit, an option none of them knows is refused with the list, so that
// a mistyped mode never opens the app on the real data folder. The list is the manual page's.
class CommandLine {
public:
    enum class Request { run, help, version, unknown };
    struct Reading {
        Request request = Request::run;
        // The refused option, for `unknown`.
        std::string_view option;
    };

    // The first argument that decides wins: "--help", "--version" or an unknown option.
    // Arguments with a single dash are Qt's own (-platform, -display ...) and left to it.
    static Reading read(int argc, const char* const* argv);
    // Whether `argument` ("--name" or "--name=value") is one of the options.
    static bool isKnown(std::string_view argument);
    // What "--help" prints, and an unknown option prints on standard error.
    static std::string_view optionList();

    // Exit status of a refused option.
    static constexpr int unknownOptionStatus = 2;
};
