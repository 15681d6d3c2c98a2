#include "Floating/Pieces/ListFilterState.h"

void ListFilterState::setCategory(KavoListCategory category)
{
    if (category == category_)
        return;
    category_ = category;
    emit changed();
}

void ListFilterState::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    emit changed();
}
