// The picture work of the saver: decoding the 70 stored pictures (once, at load) and composing one busy
// tick on the software stage (a stage clear and the scene's copies), the per-frame cost.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "pictures/catalogue.h"
#include "pictures/library.h"
#include "pictures/rle8.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "stage/bgform.h"
#include "timeline/scene_machine.h"

namespace {

using namespace pictures;

std::int64_t StoredBytes() {
    std::int64_t total = 0;
    for (PicId id = 0; id < kPictureCount; ++id) total += std::int64_t(plat::AssetBytes(id).size());
    return total;
}

void BM_DecodeAll70(benchmark::State& state) {
    std::int64_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (PicId id = 0; id < kPictureCount; ++id) {
            const auto r = DecodeRle8(plat::AssetBytes(id), kCatalogue[id].width, kCatalogue[id].height, "");
            if (!r.ok) state.SkipWithError(r.error.c_str());
            pixels += std::int64_t(r.picture.pixels.size());
            benchmark::DoNotOptimize(r.picture.pixels.data());
        }
    }
    const std::int64_t stored = StoredBytes();
    state.SetBytesProcessed(state.iterations() * stored);
    state.counters["stored_bytes"] = double(stored);
    state.counters["pixels"] = double(pixels);
}
BENCHMARK(BM_DecodeAll70)->Unit(benchmark::kMillisecond);

// Decoding plus making each picture's bitmap and source context, as the stage's load does.
void BM_LoadLibrary(benchmark::State& state) {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        Library library;
        for (Form f : {Form::mekurabe, Form::aoboze, Form::rokuroku, Form::logo}) library.LoadForm(f, display);
        state.PauseTiming();
        for (PicId id = 0; id < kPictureCount; ++id) {
            DeleteDC(library.source[id]);
            DeleteObject(library.image[id]);
        }
        state.ResumeTiming();
    }
    DeleteDC(display);
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);

struct CopyCounter : softgdi::Observer {
    int copies = 0;
    void OnBitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) override { ++copies; }
    void OnRectangle(HDC, int, int, int, int) override {}
};

stage::BgForm& LoadedStage() {
    static stage::BgForm* form = [] {
        plat::headless::Configure(1024, 768);
        auto* f = new stage::BgForm;
        f->Load();
        return f;
    }();
    return *form;
}

// One tick's composition on the stage: ClearBlack(0) and the scene block at (scene, frame). With
// `present` the stage is also copied to the window, as the tick does.
void BM_BusyTick(benchmark::State& state) {
    stage::BgForm& form = LoadedStage();
    const auto scene = static_cast<std::int16_t>(state.range(0));
    const auto frame = static_cast<std::int16_t>(state.range(1));
    const bool present = state.range(2) != 0;
    auto tick = [&] {
        form.scene.sceneNo = scene;
        form.scene.frameNo = frame;
        if (present) {
            form.Timer();
        } else {
            form.ClearBlack(0);
            timeline::SceneStep(form.scene, form.canvas, form);
        }
    };
    CopyCounter counter;
    softgdi::SetObserver(&counter);
    tick();
    softgdi::SetObserver(nullptr);
    for (auto _ : state) tick();
    state.counters["copies"] = counter.copies;
}
// Scene 1 at frame 29 (back, skull, its eyes, the pile's eyes, the name strip: 8 copies) and scene 21 at
// frame 35 (back, neck, head, name strip: 6 copies).
BENCHMARK(BM_BusyTick)
    ->ArgNames({"scene", "frame", "present"})
    ->Args({1, 29, 0})
    ->Args({21, 35, 0})
    ->Args({1, 29, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
