// The live panel's refresh as the program makes it at every tick: redraw held on the
// panel, its twelve value statics given new texts, redraw given back, against a
// repaint of a fill window of the panel's size measured in the same run ("x_fill").
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_windows.h"
#include "platform/gdi/painting.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/test_drivers.h"
#include "platform/ui/window.h"

using namespace plat;

namespace {

constexpr int kValues = 12;
constexpr int kWidth = 180, kHeight = 348;

// The panel: a captionless push button with a blank static laid over all but its top
// band, a label and a value field a row.
struct Panel {
    Panel() {
        pair = CreateBenchPair("BENCHPANEL", DefWindowProc, 0xF0F0F0, kWidth, kHeight);
        uint32_t child = WS_CHILD | WS_VISIBLE;
        frame = CreateWindow("BUTTON", "", child | BS_PUSHBUTTON, 0, 0, kWidth, kHeight, pair.view, nullptr, nullptr,
                             nullptr);
        CreateWindow("STATIC", "", child | SS_LEFT, 2, 12, 176, 334, frame, nullptr, nullptr, nullptr);
        for (int k = 0; k < kValues; ++k) {
            CreateWindow("STATIC", "Label:", child | SS_RIGHT, 10, 8 + 20 * k, 80, 24, frame, nullptr, nullptr,
                         nullptr);
            values[k] =
                CreateWindow("STATIC", "", child | SS_RIGHT, 100, 8 + 20 * k, 50, 20, frame, nullptr, nullptr, nullptr);
        }
        PumpMessages();
    }
    BenchPair pair;
    Hwnd frame;
    Hwnd values[kValues];
};

Panel& ThePanel() {
    static Panel panel;
    return panel;
}

// Every field changes at every refresh: two sets of texts in turn.
void Refresh(Panel& panel, int round) {
    static const char* const kTexts[2][kValues] = {
        {"3250", "0.50", "1.00", "5.00", "-12%", "50%", "21", "14.7", "88", "200", "0.50", "A.C."},
        {"3275", "0.52", "1.04", "4.96", "-11%", "51%", "22", "14.8", "89", "201", "0.48", "AB.."}};
    SendMessage(panel.frame, WM_SETREDRAW, 0, 0);
    for (int k = 0; k < kValues; ++k) SetWindowText(panel.values[k], kTexts[round % 2][k]);
    SendMessage(panel.frame, WM_SETREDRAW, 1, 0);
}

template <typename Work>
double SecondsPerCall(Work work) {
    const int repeats = 300;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) work(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void BM_LivePanelRefresh(benchmark::State& state) {
    Panel& panel = ThePanel();
    int round = 0;
    for (auto _ : state) Refresh(panel, ++round);
    double reference = SecondsPerCall([&](int) {
        InvalidateRect(panel.pair.fill, nullptr, 0);
        UpdateWindow(panel.pair.fill);
    });
    double refresh = SecondsPerCall([&](int i) { Refresh(panel, i); });
    state.counters["x_fill"] = refresh / reference;
    state.counters["us_per_refresh"] = 1e6 * refresh;
    state.counters["us_per_fill"] = 1e6 * reference;
}

}  // namespace

BENCHMARK(BM_LivePanelRefresh);
