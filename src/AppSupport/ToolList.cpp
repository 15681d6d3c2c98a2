#include "AppSupport/ToolList.h"

// The answer of every program but the test programs that hold the test tool: theirs, linked in
// with the tool's parts, takes the place of this one.
[[gnu::weak]] bool ToolList::hasTestTool()
{
    return false;
}
