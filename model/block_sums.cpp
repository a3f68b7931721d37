// Block sums; see block_sums.h.
#include "model/block_sums.h"

#include "model/calibration.h"

// Each block has a current sum, set by ComputeBlockSums, and a last-sent sum. Being globals, all
// start at zero.
uint32_t gHeaderSum, gHeaderSentSum;
uint32_t gEMapSum, gEMapSentSum;
uint32_t gFMapSum, gFMapSentSum;
uint32_t gMethMapSum, gMethMapSentSum;
uint32_t gBoostMapSum, gBoostMapSentSum;
uint32_t gSensorsSum, gSensorsSentSum;

// A plain unsigned sum of every byte. Swapping two bytes gives the same sum, so such a change goes
// unseen, and zero length gives 0.
uint32_t SumBlockBytes(const void* bytes, size_t length) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i++) sum += p[i];
    return sum;
}

// This reads the live tables, so it must run after an edit for the edit to show as a difference
// from the last-sent sum.
void ComputeBlockSums() {
    gHeaderSum = SumBlockBytes(&gHeader, sizeof gHeader);
    gEMapSum = SumBlockBytes(gEMap, sizeof gEMap);
    gFMapSum = SumBlockBytes(gFMap, sizeof gFMap);
    gMethMapSum = SumBlockBytes(gMethMap, sizeof gMethMap);
    gBoostMapSum = SumBlockBytes(gBoostMap, sizeof gBoostMap);
    gSensorsSum = SumBlockBytes(&gSensors, sizeof gSensors);
}

// Any current sum stays below this value, so every block compares unequal until its sum is
// recorded as sent again.
void InvalidateSentSums() {
    gHeaderSentSum = SENT_SUM_INVALID;
    gEMapSentSum = SENT_SUM_INVALID;
    gFMapSentSum = SENT_SUM_INVALID;
    gMethMapSentSum = SENT_SUM_INVALID;
    gBoostMapSentSum = SENT_SUM_INVALID;
    gSensorsSentSum = SENT_SUM_INVALID;
}
