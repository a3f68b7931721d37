// The live log recording and the firmware update; see recording_and_firmware.h.
#include "app/recording_and_firmware.h"

uint32_t gLogEndTime;

void RecordLiveLog(int) {}

void UpdateFirmware() {}
