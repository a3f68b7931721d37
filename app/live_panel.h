// The live-value panel: twelve values of the latest live frame and the connection line.
#pragma once

// Rewrites the twelve values from gLiveFrame ("n/a" each while not connected) and
// the connection line, and repaints the dashboard when it is the page shown.
void RefreshLivePanel();

// The switched outputs as four characters: "....", with A..D where bits 0..3 are set.
void FormatSwitchStates(unsigned states, char out[5]);
