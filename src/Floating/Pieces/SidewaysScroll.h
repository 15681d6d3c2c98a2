#pragma once

class QScrollArea;

// For a strip that scrolls only sideways. A scroll area hands a plain wheel to its vertical
// bar, which such a strip does not have, so the wheel would move nothing: this lets a plain
// wheel and a sideways one scroll it sideways.
void scrollSidewaysByWheel(QScrollArea* area);
// Moves the strip by most of its visible width: back (-1) or on (1).
void pageSideways(QScrollArea* area, int direction);
