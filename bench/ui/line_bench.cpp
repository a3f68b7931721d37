// LineTo throughput on the log viewer's load: 16 plots of 60,000 chained segments
// into the 1600 x 1200 back surface, against a plain write of the same pixels into
// an array measured in the same run (counter "x_plain"). A 2-pixel pen, drawn by
// the painter, is measured against the same reference for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ui/application.h"

using namespace plat;

namespace {

constexpr int kPlots = 16;
constexpr int kRecords = 60000;
constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

struct Curve {
    std::vector<Point> points;  // kPlots runs of kRecords points
};

// The plots as the viewer stacks them: 740 columns wide, 41-pixel bands.
const Curve& Plots() {
    static Curve curve = [] {
        Curve c;
        for (int p = 0; p < kPlots; ++p) {
            int top = 10 + 41 * p;
            for (int k = 0; k < kRecords; ++k) {
                int x = 50 + static_cast<int>(static_cast<int64_t>(k) * 740 / kRecords);
                int y = top + 10 + static_cast<int>(9.0 * std::sin(k * 0.013 + p) + 9.0 * std::sin(k * 0.0007));
                c.points.push_back(Point{x, y});
            }
        }
        return c;
    }();
    return curve;
}

void DrawAll(Hdc dc) {
    const Curve& c = Plots();
    for (int p = 0; p < kPlots; ++p) {
        const Point* run = &c.points[static_cast<size_t>(p) * kRecords];
        MoveToEx(dc, run[0].x, run[0].y, nullptr);
        for (int k = 1; k < kRecords; ++k) LineTo(dc, run[k].x, run[k].y);
    }
}

// The reference: each segment's pixels written straight into a plain array, one per
// step of its longer axis, with no clipping and no state.
void WritePlain(std::vector<uint32_t>& pixels) {
    const Curve& c = Plots();
    for (int p = 0; p < kPlots; ++p) {
        const Point* run = &c.points[static_cast<size_t>(p) * kRecords];
        for (int k = 1; k < kRecords; ++k) {
            int dx = run[k].x - run[k - 1].x, dy = run[k].y - run[k - 1].y;
            int n = std::max(std::abs(dx), std::abs(dy));
            for (int i = 0; i < n; ++i) {
                int x = run[k - 1].x + dx * i / n, y = run[k - 1].y + dy * i / n;
                pixels[static_cast<size_t>(y) * kWidth + x] = 0xFF0000FFu;
            }
        }
    }
    benchmark::DoNotOptimize(pixels.data());
}

template <typename Work>
double SecondsOf(Work work, int repeats) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void RunWithPen(benchmark::State& state, int width) {
    Hdc dc = CreateCompatibleDC(nullptr);
    Hbitmap bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    SelectObject(dc, bitmap);
    Hpen pen = CreatePen(PS_SOLID, width, 0xFF0000);
    SelectObject(dc, pen);
    for (auto _ : state) DrawAll(dc);
    std::vector<uint32_t> plain(static_cast<size_t>(kWidth) * kHeight);
    double reference = SecondsOf([&] { WritePlain(plain); }, 5);
    state.counters["x_plain"] = SecondsOf([&] { DrawAll(dc); }, 5) / reference;
    state.counters["segments"] = kPlots * (kRecords - 1);
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(pen);
}

void BM_LineToThinPen(benchmark::State& state) {
    RunWithPen(state, 0);
}

void BM_LineToWidePen(benchmark::State& state) {
    RunWithPen(state, 2);
}

}  // namespace

BENCHMARK(BM_LineToThinPen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineToWidePen)->Unit(benchmark::kMillisecond);
