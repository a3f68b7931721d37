// The program's resources as one module: its instance handle.
#pragma once

#include "platform/ui/resource_types.h"

extern const plat::ResourceModule gProgramResources;

// The tables the module is made of (menus.cpp, accelerators.cpp, dialogs.cpp, icons.cpp).
extern const plat::MenuResource kMenuResources[];
extern const int kMenuResourceCount;
extern const plat::AccelResource kAccelResources[];
extern const int kAccelResourceCount;
extern const plat::DialogResource kDialogResources[];
extern const int kDialogResourceCount;
extern const plat::StringResource kStringResources[];
extern const int kStringResourceCount;
extern const plat::IconResource kIconResources[];
extern const int kIconResourceCount;
