#include "KavoList/FloatingKavoListState.h"

FloatingKavoListState& FloatingKavoListState::shared()
{
    static FloatingKavoListState instance;
    return instance;
}
