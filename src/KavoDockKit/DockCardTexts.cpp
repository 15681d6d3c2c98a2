#include "KavoDockKit/DockCardTexts.h"

DockCardTexts::ShareState DockCardTexts::shareState(const KavoShareRecord& record, bool arriving)
{
    if (!record.uploaded)
        return ShareState::uploading;
    return arriving ? ShareState::arriving : ShareState::ready;
}

QString DockCardTexts::help(const KavoDockItem& item)
{
    return item.displayName() + QStringLiteral(" — click to select, drag out to use");
}

QString DockCardTexts::help(const KavoShareRecord& record, bool carried)
{
    if (record.uploaded)
        return record.name +
               QStringLiteral(" — drag out to take it; Alt-drag to keep it in Kavo Share");
    return record.name + (carried ? QStringLiteral(" — uploading to your computers")
                                  : QStringLiteral(" — copying into your sync folder"));
}

QString DockCardTexts::accessibleName(const KavoDockItem& item)
{
    return item.displayName();
}

QString DockCardTexts::accessibleName(const KavoShareRecord& record)
{
    return record.kind == KavoDockKind::text ? QStringLiteral("Text") : record.name;
}

QString DockCardTexts::dockHint()
{
    return QStringLiteral("Click to select it, or drag it out to use it");
}

QString DockCardTexts::shareHint()
{
    return QStringLiteral("Drag it out to take it, or Alt-drag to keep it in Kavo Share");
}

QString DockCardTexts::accessibleValue(ShareState state)
{
    switch (state) {
    case ShareState::uploading:
        return QStringLiteral("Uploading");
    case ShareState::arriving:
        // Listed, but it cannot be dragged out until its content is here: not "Ready" yet.
        return QStringLiteral("Arriving");
    case ShareState::ready:
        break;
    }
    return QStringLiteral("Ready");
}

QString DockCardTexts::dockCloseHelp()
{
    return QStringLiteral("Remove from Kavo Dock (the original stays where it is)");
}

QString DockCardTexts::shareCloseHelp()
{
    return QStringLiteral(
        "Remove from Kavo Share on all your computers (the original stays where it is)");
}
