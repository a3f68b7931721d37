// The program's resource module, which is its instance handle.
#include "resources/resources.h"

const plat::ResourceModule gProgramResources = {
    kMenuResources,  kMenuResourceCount,   kAccelResources, kAccelResourceCount, kStringResources,
    kStringResourceCount, kIconResources, kIconResourceCount, kDialogResources, kDialogResourceCount,
};
