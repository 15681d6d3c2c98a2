#include "WeatherCalendar/PanelContext.h"

#include "Floating/Pieces/FloatingCollectionLayout.h"

bool PanelContext::top() const
{
    return !layout || layout->edge() != FloatingCollectionEdge::bottom;
}

double PanelContext::maxLength() const
{
    return layout ? layout->maxLength() : 1200;
}
