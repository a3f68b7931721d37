// A model for the map-operation tests: the start-up values, every map cleared and a
// MAF curve of 1,024 per point, so that a count a reads as air flow 8a and a flow q
// goes back as count round(q / 8), halves up. Grids are written bottom row first.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "model/calibration.h"

class LinearMafCurve : public ::testing::Test {
protected:
    void SetUp() override {
        ClearCalibration();
        StoreStartupValues();
        for (int i = 0; i < MAF_POINTS; i++) gSensors.mafCalibration[i] = static_cast<uint16_t>(1024 * i);
        BuildMafReverseTable();
    }
    static int16_t& At(int16_t* map, int row, int column) { return map[row * MAP_COLS + column]; }
    // Writes rows of values from (row, column) upwards, each row from the column rightwards.
    static void Put(int16_t* map, int row, int column, std::initializer_list<std::initializer_list<int>> rows) {
        for (const auto& values : rows) {
            int c = column;
            for (int v : values) At(map, row, c++) = static_cast<int16_t>(v);
            row++;
        }
    }
    static void Fill(int16_t* map, int value) {
        for (int i = 0; i < MAP_CELLS; i++) map[i] = static_cast<int16_t>(value);
    }
};
