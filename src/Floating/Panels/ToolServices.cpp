#include "Floating/Panels/ToolServices.h"

#include <QtGlobal>

void ToolServices::noModel(const std::type_info& type)
{
    // Only before the app installed its services: a tool's part asked for out of turn.
    qFatal("A tool asked for the app's %s before the app installed its services "
           "(App/AppToolServices.cpp)",
           type.name());
}
