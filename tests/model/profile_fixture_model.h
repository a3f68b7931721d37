// The model that the profiles tests/fixtures/profile/written*.crv hold, each
// release's file the keys and sections of its release.
#pragma once

#include "model/calibration.h"

inline void StoreFixtureModel() {
    ClearCalibration();
    StoreStartupValues();
    HeaderBlock& h = gHeader;
    h.EMULATE_MAF = 1; h.EXTERNALKS = 1; h.KNOCKFUEL = 12; h.TPS_INVERT = 1;
    h.MAP_BAR_LO = -68; h.MAP_BAR_HI = 186; h.MAP_UNITS = 2; h.MAP_FILTER = 15;
    h.MAF_HI = 5000;  // outside 0..4095, as a download can leave it: written as 5.000
    h.AFR_0V = 1000; h.AFR_5V = 2000; h.ACC_FACTOR = 3; h.ACC_DFACTOR = -4; h.ACC_DECAY = 5;
    h.ACC_TRESHOLD = 6; h.ACC_MAX = 255; h.FLM_LOAD = 1; h.REV_DIV = 10; h.SPD_DIV = 1400;
    h.REV2x = 1; h.REV2x_RPMON = 4500; h.REV2x_RPMOFF = 4500; h.REV2x_FUELCORR = -80;
    h.REV2x_OFFSPEED = 8; h.REV2x_OFFTHROTTLE = 2048;
    h.O2FB = 1; h.O2FB_Target = 1470; h.O2FB_MaxCorr = 20; h.O2FB_MaxLoad = 50; h.O2FB_Gain = 3;
    h.METH_MODE = 2; h.METH_BAR_LO = 50; h.METH_BAR_HI = 150; h.METH_FADE_IN = 10; h.METH_FADE_OUT = 20;
    h.SW_B_NAME = 1; h.SW_C_NAME = 5; h.SW_D_NAME = 7;
    h.switchOutputs[0].MODE = 2;
    h.switchOutputs[1].MAP2 = -20;
    h.switchOutputs[2].THR1 = 55;
    h.switchOutputs[2].thr1Raw = 999;  // derived words are not in the format
    h.reserved2[3] = 42;
    for (int i = 0; i < MAF_POINTS; i++) gSensors.mafCalibration[i] = static_cast<uint16_t>(1250 * i);
    for (int i = 0; i < IAT_POINTS; i++) gSensors.iatCalibration[i] = static_cast<int16_t>(100 - 5 * i);
    gSensors.iatCorrection[0] = -3;
    gSensors.iatCorrection[32] = 7;
    gSensors.knockCalibration[20] = 2000;
    gEMap[0] = -5;
    gEMap[1] = 1024;
    gEMap[479] = 12345;
    gFMap[20] = 200;
    gMethMap[100] = -75;
    gBoostMap[479] = 100;
}
