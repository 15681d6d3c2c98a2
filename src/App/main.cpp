#include "App/TolvaneApp.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before anything starts: a packaging script or a user asking which version is
    // installed must not hand over to a running instance or meet a development build's refusal.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tolvane %s (%s)\n", TOLVANE_VERSION, TOLVANE_BUNDLE_IDENTIFIER);
            return 0;
        }
    }
    return TolvaneApp::run(QStringLiteral(TOLVANE_BUNDLE_IDENTIFIER), argc, argv);
}
