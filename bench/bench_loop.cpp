// One whole loop of the animation (416 ticks) composed on the headless window: clear, scene draws,
// presentation. Reported per loop, with the time per tick as a counter.
#include <benchmark/benchmark.h>

#include "platform/headless/headless.h"
#include "stage/bgform.h"
#include "timeline/scene_machine.h"

namespace {

void BM_Loop(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    plat::headless::Configure(width, height);
    stage::BgForm form;
    plat::ShowStageModal(form);
    for (auto _ : state) {
        // Each pass starts at scene 1, frame 1: the loop closes on itself after 416 ticks.
        for (int tick = 0; tick < timeline::kLoopTicks; ++tick) form.Timer();
        benchmark::DoNotOptimize(softgdi::Pixel(plat::headless::ScreenImage(), 0, 0));
    }
    state.SetItemsProcessed(state.iterations() * timeline::kLoopTicks);
    state.counters["tick"] = benchmark::Counter(static_cast<double>(timeline::kLoopTicks),
                                                benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_Loop)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
