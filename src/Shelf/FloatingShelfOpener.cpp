#include "Shelf/FloatingShelfOpener.h"

#include "Shelf/OrganizerModel.h"

#include <utility>

namespace {
std::shared_ptr<FloatingShelfOpener>& installedOpener()
{
    static std::shared_ptr<FloatingShelfOpener> opener;
    return opener;
}
} // namespace

void FloatingShelfOpener::open(const MenuBarItemID& id)
{
    OrganizerModel::shared().activate(id);
}

FloatingShelfOpener& FloatingShelfOpener::current()
{
    static FloatingShelfOpener real;
    const auto& opener = installedOpener();
    return opener ? *opener : real;
}

void FloatingShelfOpener::install(std::shared_ptr<FloatingShelfOpener> opener)
{
    installedOpener() = std::move(opener);
}

void ScriptedFloatingShelfOpener::open(const MenuBarItemID& id)
{
    if (opens_)
        opens_(id);
}
