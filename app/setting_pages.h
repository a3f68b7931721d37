// The setting pages' exchange with the model: each fill writes every control of its
// page from the settings block, each apply reads them back, converts them and
// derives the words that follow from them. Nothing typed is rejected or reported.
#pragma once

void FillGeneralPage();
void ApplyGeneralPage();
void FillMethPage();
void ApplyMethPage();
void FillSwitchPage();
void ApplySwitchPage();
// The wastegate page exchanges nothing; it stands in both sequences.
void ExchangeBoostPage();

// Timer 2: applies the page being shown.
void ReadCurrentPageControls();

// The four fills, as start-up, a profile read and a complete download run them.
void FillSettingPages();
// After the model changed as a whole (a profile or partial settings read, a complete
// download): the four fills, and the page shown drawn afresh with its background
// erased (the erase counter at 2), so that no label or title of the calibration
// before stays under the new ones.
void ShowWholeModel();
