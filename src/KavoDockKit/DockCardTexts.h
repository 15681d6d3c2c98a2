#pragma once

#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoShareRecord.h"

#include <QString>

#include <optional>

// The words of a dock card (an item kept here) and of a share card (a Kavo Share record): the
// tooltip, what a screen reader says (name, hint, value) and the close button's tooltip. The
// cards show them; they live here, apart from the widgets, so each state's words are tested
// without a window.
class DockCardTexts {
public:
    // Where a share card's record is: still being copied into the sync folder, here in full
    // (ready to be dragged out), or listed before the sync program brought its content.
    enum class ShareState { uploading, ready, arriving };
    static ShareState shareState(const KavoShareRecord& record, bool arriving);

    static QString help(const KavoDockItem& item);
    // `carried`: a sync program known here carries the sync folder.
    static QString help(const KavoShareRecord& record, bool carried);

    static QString accessibleName(const KavoDockItem& item);
    static QString accessibleName(const KavoShareRecord& record);
    static QString dockHint();
    static QString shareHint();
    // A share card's state in a word; a dock card has none.
    static QString accessibleValue(ShareState state);

    static QString dockCloseHelp();
    static QString shareCloseHelp();
};
