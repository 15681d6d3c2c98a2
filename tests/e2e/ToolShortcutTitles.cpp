// Prints the title of every tool's global shortcut, one a line, in the order the shortcuts
// register: the self-check repeats a few checks for each, and its names files write those
// lines once, for `<tool>`, so that a tool added to the list needs no line of its own there.

#include "Navigation/ShortcutAction.h"

#include <cstdio>

int main()
{
    for (const ShortcutAction action : ShortcutActions::allCases()) {
        if (ShortcutActions::tool(action))
            std::printf("%s\n", ShortcutActions::title(action).toUtf8().constData());
    }
    return 0;
}
