// The channels that the log reader of releases 3.01 and 2.06 derives from the
// records it read: a four-value throttle mean, the speed smoothing, the vehicle's
// acceleration and its power at the wheels.
#pragma once

// All of them over records 0..count-1, in this order: MeanLogThrottle,
// SmoothLogSpeeds, DeriveLogAcceleration, DeriveLogWheelHp.
void DeriveLogChannels(int count);

// throttle[i] = (t[i] + t[i-1] + t[i-2] + t[i-3]) x 0.25 of the throttle values as
// read, those before record 0 counting as 0.
void MeanLogThrottle(int count);

// Samples a[i] = (speed[i] - speed[i-32]) x 3 km/h in m/s for i >= 32, 0 before;
// acceleration[i] = the mean of a[i-32] .. a[i+31] for 32 <= i <= count-32, 0
// elsewhere (so 0 throughout a log of fewer than 64 records).
void DeriveLogAcceleration(int count);

// Power W[i] of a car of 1,500 kg from the rolling resistance, the acceleration and
// the drag at its speed, in hp; wheelHp[i] = trunc of the mean of W[i-4] .. W[i+3]
// for 4 <= i <= count-4, 0 elsewhere (so 0 throughout a log of fewer than 8
// records).
void DeriveLogWheelHp(int count);
