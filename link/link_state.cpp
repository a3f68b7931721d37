// The link state; see link_state.h. Everything starts at 0.
#include "link/link_state.h"

int gConnected;
int gLinkIdle;
int gSearchCountdown;
int gSearchRounds;
int gPortSearchIndex;
int gPageTickCount;
int gUploadTickCount;
