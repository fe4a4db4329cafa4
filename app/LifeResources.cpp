// LifeResources.cpp - registration of the resources that a static library's Qt resource file holds.
#include "LifeResources.h"

#include "LifeDefinitions.h"

#include <QtGlobal>

void RegisterLifeResources()
{
    // Resources linked from a static library are not registered by themselves.
    static const bool registered = [] {
        Q_INIT_RESOURCE(mossbank);
        RegisterLifeMenu();
        RegisterLifeDialogs();
        return true;
    }();
    (void)registered;
}
