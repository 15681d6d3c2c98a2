#pragma once

// The installed-interface seam, kept on the ground floor (FileKit) so that every floor shares one.
#include "FileKit/Installed.h"
