#include "App/CommandLine.h"
#include "App/TolvaneApp.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // Answered before anything starts: a packaging script or a user asking which version is
    // installed, or how to call it, must not hand over to a running instance or meet a
    // development build's refusal; a mistyped option must not start the app on the real data.
    const auto reading = CommandLine::read(argc, argv);
    const auto options = CommandLine::optionList();
    switch (reading.request) {
    case CommandLine::Request::help:
        std::fwrite(options.data(), 1, options.size(), stdout);
        return 0;
    case CommandLine::Request::version:
        std::printf("Tolvane %s (%s)\n", TOLVANE_VERSION, TOLVANE_BUNDLE_IDENTIFIER);
        return 0;
    case CommandLine::Request::unknown:
        std::fprintf(stderr, "tolvane: unknown option %.*s\n\n", int(reading.option.size()),
                     reading.option.data());
        std::fwrite(options.data(), 1, options.size(), stderr);
        return CommandLine::unknownOptionStatus;
    case CommandLine::Request::run:
        break;
    }
    return TolvaneApp::run(QStringLiteral(TOLVANE_BUNDLE_IDENTIFIER), argc, argv);
}
