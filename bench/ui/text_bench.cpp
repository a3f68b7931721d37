// TextOut as the grid editors use it at every tick: a four-character number in the
// small font, right-aligned and transparent, into a window's paint context, against
// a FillRect of the cell's 30 x 16 box measured in the same run ("x_fillrect"; goal
// at most 4). The opaque background and the turned axis title are measured against
// the same reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/gdi/painting.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/test_drivers.h"
#include "platform/ui/window.h"

using namespace plat;

namespace {

constexpr int kCells = 480;  // one grid: 24 rows of 20 cells

// The editor's window, shown, with a context on its image.
struct Editor {
    Editor() {
        WndClass wc{};
        wc.proc = DefWindowProc;
        wc.background = CreateSolidBrush(0xB0B0B0);
        wc.className = "BENCHEDITOR";
        RegisterClass(&wc);
        window = CreateWindow("BENCHEDITOR", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 774, 670, nullptr, nullptr,
                              nullptr, nullptr);
        PumpMessages();
        dc = GetDC(window);
        font = CreateFont(15, 6, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0x10, "Arial");
        vertical = CreateFont(16, 10, 900, 900, 200, 0, 0, 0, 0, 0, 0, 0, 0x10, "Arial");
        panel = CreateSolidBrush(0xB0B0B0);
        white = CreateSolidBrush(0xFFFFFF);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_RIGHT | TA_TOP);
    }
    ~Editor() {
        ReleaseDC(window, dc);
        DestroyWindow(window);
    }
    Hwnd window;
    Hdc dc;
    Hfont font, vertical;
    Hbrush panel, white;
};

Editor& TheEditor() {
    static Editor editor;
    return editor;
}

// The cells of one grid, each at its own place.
void Cells(Hdc dc, const char* text) {
    for (int k = 0; k < kCells; ++k) TextOut(dc, 100 + (k % 20) * 35, 4 + (k / 20) * 20, text, 4);
}

// Each box takes the other brush's colour, so every call writes its 480 pixels.
void Boxes(Hdc dc, Hbrush brush) {
    for (int k = 0; k < kCells; ++k) {
        Rect box{72 + (k % 20) * 35, 3 + (k / 20) * 20, 102 + (k % 20) * 35, 19 + (k / 20) * 20};
        FillRect(dc, &box, brush);
    }
}

template <typename Work>
double SecondsPerCall(Work work) {
    const int repeats = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) work();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds / (repeats * kCells);
}

void Measure(benchmark::State& state, void (*draw)(Editor&)) {
    Editor& e = TheEditor();
    for (auto _ : state) draw(e);
    int round = 0;
    double reference = SecondsPerCall([&] { Boxes(e.dc, ++round % 2 ? e.panel : e.white); });
    double text = SecondsPerCall([&] { draw(e); });
    state.counters["x_fillrect"] = text / reference;
    state.counters["ns_per_text"] = 1e9 * text;
    state.counters["ns_per_fillrect"] = 1e9 * reference;
}

void BM_TextOutCellNumber(benchmark::State& state) {
    Measure(state, [](Editor& e) { Cells(e.dc, "2.45"); });
}

void BM_TextOutOpaqueNumber(benchmark::State& state) {
    Measure(state, [](Editor& e) {
        SetBkMode(e.dc, OPAQUE);
        Cells(e.dc, "4095");
        SetBkMode(e.dc, TRANSPARENT);
    });
}

// One axis title per cell, so the counters compare per call.
void BM_TextOutVerticalTitle(benchmark::State& state) {
    Measure(state, [](Editor& e) {
        SelectObject(e.dc, e.vertical);
        SetTextAlign(e.dc, TA_CENTER | TA_TOP);
        for (int k = 0; k < kCells; ++k) TextOut(e.dc, (k % 20) * 35, 300, "MAP Voltage", 11);
        SelectObject(e.dc, e.font);
        SetTextAlign(e.dc, TA_RIGHT | TA_TOP);
    });
}

}  // namespace

BENCHMARK(BM_TextOutCellNumber);
BENCHMARK(BM_TextOutOpaqueNumber);
BENCHMARK(BM_TextOutVerticalTitle);
