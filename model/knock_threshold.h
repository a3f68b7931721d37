// The knock threshold at an engine speed, as a raw count: linear interpolation
// between the two 500-rpm points of the knock calibration around it (release 4.03's
// knock plot draws it over the knock curve).
#pragma once

// Engine speeds below 0 give the first point's threshold and speeds of 10,000 rpm
// and above the last point's: outside 0..9,999 rpm the interpolation would need a
// point beyond the 21 thresholds.
float KnockThresholdAtRpm(int rpm);
