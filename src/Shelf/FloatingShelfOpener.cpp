#include "Shelf/FloatingShelfOpener.h"

#include "Shelf/OrganizerModel.h"

void FloatingShelfOpener::open(const MenuBarItemID& id)
{
    OrganizerModel::shared().activate(id);
}

void ScriptedFloatingShelfOpener::open(const MenuBarItemID& id)
{
    if (opens_)
        opens_(id);
}
