// Change detection for the device blocks: a byte sum per block and the sum last
// sent to the unit. A block whose sums differ is uploaded at the next periodic upload.
#pragma once

#include <cstddef>
#include <cstdint>

// Written into a last-sent sum to force an upload: above any real sum (960 x 255).
constexpr uint32_t SENT_SUM_INVALID = 0xFFFFFF;

extern uint32_t gHeaderSum, gHeaderSentSum;
extern uint32_t gEMapSum, gEMapSentSum;
extern uint32_t gFMapSum, gFMapSentSum;
extern uint32_t gMethMapSum, gMethMapSentSum;
extern uint32_t gBoostMapSum, gBoostMapSentSum;
extern uint32_t gSensorsSum, gSensorsSentSum;

uint32_t SumBlockBytes(const void* bytes, size_t length);

// Current sums in the order settings, e-map, fuel map, meth-map, wastegate map, sensors.
void ComputeBlockSums();

// Every last-sent sum becomes SENT_SUM_INVALID, so every block goes out again.
void InvalidateSentSums();
