#include "Clipboard/FloatingClipboardState.h"

FloatingClipboardState& FloatingClipboardState::shared()
{
    static FloatingClipboardState* instance = new FloatingClipboardState;
    return *instance;
}

void FloatingClipboardState::setCategory(KavoListCategory category)
{
    if (category == category_)
        return;
    category_ = category;
    emit changed();
}

void FloatingClipboardState::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    emit changed();
}
