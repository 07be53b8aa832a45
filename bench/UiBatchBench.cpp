// The main thread's cost of ordering a frame's UI into runs by texture: a settings screen over the HUD
// (about 300 graphics: labels, sliced buttons with captions, bars, on a panel covering the HUD), and a
// pile of as many graphics all overlapping one another, the costliest layout. Reports microseconds and
// heap allocations per ordering once the storage is warm (the renderer keeps it from frame to frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Allocations.h"
#include "bench/MinTime.h"
#include "platform/render/UiBatchOrder.h"

namespace {

using mm::Rect;
using mm::render::UiBatchItem;

constexpr uint32_t kHudFont = 1, kHudPicture = 2, kTitle = 3, kLabel = 4, kRound = 5, kCaption = 6, kValue = 7;

std::vector<UiBatchItem> SettingsOverHud() {
    std::vector<UiBatchItem> items;
    for (int i = 0; i < 20; ++i) {  // the HUD: buttons and texts round the edges
        const float x = i % 2 ? 1100.0f : 40.0f, y = 40.0f + 30.0f * static_cast<float>(i);
        items.push_back({Rect{x, y, 120, 28}, kHudPicture, 0});
        items.push_back({Rect{x + 10, y + 4, 100, 20}, kHudFont, 0});
    }
    items.push_back({Rect{0, 0, 1280, 720}, 0, 0});  // the panel over it
    items.push_back({Rect{550, 640, 180, 40}, kTitle, 0});
    for (int row = 0; row < 40; ++row) {
        const float left = row < 20 ? 70.0f : 700.0f, y = 600.0f - 26.0f * static_cast<float>(row % 20);
        items.push_back({Rect{left, y, 200, 22}, kLabel, 0});
        for (int b = 0; b < 2; ++b) {
            const float x = left + 240.0f + 160.0f * static_cast<float>(b);
            items.push_back({Rect{x, y, 150, 24}, kRound, 0});
            items.push_back({Rect{x + 20, y + 3, 110, 18}, kCaption, 0});
        }
        if (row % 4 == 0) items.push_back({Rect{left + 560, y, 60, 22}, kValue, 0});
    }
    return items;
}

std::vector<UiBatchItem> Pile(size_t count) {
    std::vector<UiBatchItem> items;
    for (size_t i = 0; i < count; ++i)
        items.push_back({Rect{static_cast<float>(i % 7), static_cast<float>(i % 5), 300, 300},
                         static_cast<uint32_t>(i % 3 + 1), 0});
    return items;
}

void Measure(benchmark::State& state, const std::vector<UiBatchItem>& items) {
    mm::render::UiBatchOrder order;
    order.Order(items);  // the storage grows once
    bench::allocations = 0;
    long calls = 0;
    for (auto _ : state) {
        bench::counting = true;
        benchmark::DoNotOptimize(order.Order(items).data());
        bench::counting = false;
        ++calls;
    }
    state.counters["graphics"] = static_cast<double>(items.size());
    state.counters["allocs/order"] = static_cast<double>(bench::allocations.load()) / static_cast<double>(calls);
}

void BM_UiBatchOrderSettingsScreen(benchmark::State& state) {
    Measure(state, SettingsOverHud());
}
BENCHMARK(BM_UiBatchOrderSettingsScreen)->Unit(benchmark::kMicrosecond)->MinTime(bench::MinSeconds(0.2));

void BM_UiBatchOrderOverlappingPile(benchmark::State& state) {
    Measure(state, Pile(300));
}
BENCHMARK(BM_UiBatchOrderOverlappingPile)->Unit(benchmark::kMicrosecond)->MinTime(bench::MinSeconds(0.2));

}  // namespace
