// Whole-map operations on the e-map and the fuel-correction map, worked in the
// air-flow domain of the MAF curves: folding the fuel corrections into the e-map,
// filling the columns above their highest cell by pressure, and smoothing.
// They change the model only; the command that runs one repaints the page after it.
#pragma once

// The absolute pressure in bar that e-map row 0..23 stands for, from the mapping
// limits MAP_BAR_LO and MAP_BAR_HI (hundredths of gauge pressure).
double RowBar(int row);

// Every e-map cell's flow scaled by (100 + its fuel correction) %, kept in
// 0..32768; then the fuel-correction map is cleared.
void ReplicateFuelCorrection();

// Each column above its highest non-zero cell of rows 1..23 gets that cell's flow
// scaled by (1 + 2 x pressure ratio) / 3. A column whose cell stands for a pressure
// at or below 0 bar is left as it is.
void ExtrapolateBoostUp();

// The inner cells averaged with their complete opposite pairs of neighbours, in
// place, row by row upwards and left to right; every non-zero cell then written
// back through the flow conversion.
void SmoothEMap();
