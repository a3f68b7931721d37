// The smoothing that follows every .log read: a weighted speed filter and a
// three-point average of boost, injector duty and ECU ignition.
#pragma once

// Both passes over records 0..count-1, speed first.
void SmoothLog(int count);

// The smoothing of release 4.03: the speed filter, then the three-point average of
// boost alone.
void SmoothLogSpeedsAndBoost(int count);

// For 3 <= i <= count-4: speed[i] = (speed[i-3] + 2 speed[i-1] + speed[i] +
// speed[i+3]) / 5, truncated toward zero, every sum formed from the speeds as read
// (not recursive). Fewer than 7 records keep every speed.
void SmoothLogSpeeds(int count);

// For 3 <= i <= count-3, in place and upward: x[i] = (x[i+1] + x[i-1] + x[i]) x
// 0.33333334 for boost, injDuty and ecuIgnition; x[i-1] is then already averaged,
// so the pass acts as a recursive filter. Fewer than 6 records are not averaged.
void AverageLogThreePoints(int count);
// The same average of boost only.
void AverageLogBoost(int count);
