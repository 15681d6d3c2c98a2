#include "KavoList/FloatingKavoListState.h"

FloatingKavoListState& FloatingKavoListState::shared()
{
    static FloatingKavoListState instance;
    return instance;
}

void FloatingKavoListState::setCategory(KavoListCategory category)
{
    if (category == category_)
        return;
    category_ = category;
    emit changed();
}

void FloatingKavoListState::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    emit changed();
}
