#pragma once

// The headers of this area that the launch sequence and the app's wiring include together.

#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
