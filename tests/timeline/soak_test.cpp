// Plays the saver for many loops and checks that every tick repeats the tick 416 before it: the same
// scene, frame, alignment, clears and copies, the same anchors from the second loop on, and (on a sample
// of ticks) the same stage.
// YOKAI_SOAK_TICKS sets the length (default 20000, 2496 under the sanitizers); the long run is
//   YOKAI_SOAK_TICKS=1000000 build-asan/tests/timeline/timeline_soak_test
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/timeline/player.h"

namespace timeline_test {
namespace {

// Shorter under the sanitizers, where a tick costs some ten times more.
#ifdef YOKAI_SOAK_DEFAULT_TICKS
constexpr long kDefaultTicks = YOKAI_SOAK_DEFAULT_TICKS;
#else
constexpr long kDefaultTicks = 20000;
#endif

long SoakTicks() {
    const char* env = std::getenv("YOKAI_SOAK_TICKS");
    if (env == nullptr || *env == '\0') return kDefaultTicks;
    char* end = nullptr;
    const long n = std::strtol(env, &end, 10);
    return *end == '\0' && n > 0 ? n : kDefaultTicks;
}

// A quick hash over 64-bit words (FNV's constants, a word at a time).
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint64_t v) { h = (h ^ v) * 1099511628211ull + (h >> 29); }
};

struct Signature {
    std::int16_t scene, frame, anchorX, anchorY, alignment;
    int clears;
    std::uint64_t copies;
    bool operator==(const Signature&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Signature& s) {
    return os << "scene " << s.scene << " frame " << s.frame << " anchors " << s.anchorX << "," << s.anchorY
              << " alignment " << s.alignment << " clears " << s.clears << " copies #" << std::hex << s.copies
              << std::dec;
}

// Hashes what each tick sends to the platform, without keeping it.
struct Fingerprint final : softgdi::Observer {
    Hash copies;
    int clears = 0;
    void OnBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) override {
        for (std::uint64_t v : {std::uint64_t(reinterpret_cast<std::uintptr_t>(dst)),
                                std::uint64_t(reinterpret_cast<std::uintptr_t>(src)), std::uint64_t(std::int64_t(x)),
                                std::uint64_t(std::int64_t(y)), std::uint64_t(w), std::uint64_t(h),
                                std::uint64_t(sx), std::uint64_t(sy), std::uint64_t(rop)})
            copies.Add(v);
    }
    void OnRectangle(HDC dc, int, int, int, int) override {
        if (dc == plat::WindowDC()) ++clears;
    }
};

std::uint64_t StageHash(HBITMAP stage) {
    Hash h;
    const std::vector<std::uint32_t> p = softgdi::CopyPixels(stage);
    const std::size_t n = p.size();
    for (std::size_t i = 0; i + 1 < n; i += 2) h.Add(std::uint64_t(p[i]) << 32 | p[i + 1]);
    return h.h;
}

TEST(Soak, EveryTickRepeatsTheTick416Before) {
    const long ticks = SoakTicks();
    plat::headless::Configure(640, 480);
    stage::BgForm form;
    plat::ShowStageModal(form);
    Fingerprint fingerprint;
    softgdi::SetObserver(&fingerprint);

    constexpr int kLoop = timeline::kLoopTicks;
    std::array<Signature, kLoop> loop{};
    std::array<std::uint64_t, kLoop> stages{};
    long compared = 0, stagesCompared = 0;
    for (long tick = 1; tick <= ticks; ++tick) {
        const timeline::SceneState before = form.scene;
        ASSERT_TRUE(before.sceneNo >= 1 && before.sceneNo <= 28) << "tick " << tick;
        ASSERT_TRUE(before.frameNo >= 1 && before.frameNo <= 60) << "tick " << tick;
        fingerprint.copies = {};
        fingerprint.clears = 0;
        form.Timer();
        const Signature s{before.sceneNo, before.frameNo, form.scene.anchorX, form.scene.anchorY,
                          form.alignment, fingerprint.clears, fingerprint.copies.h};
        const std::size_t phase = std::size_t((tick - 1) % kLoop);
        if (tick <= kLoop) {
            loop[phase] = s;
            stages[phase] = StageHash(form.stageBitmap);
            continue;
        }
        if (tick <= 2 * kLoop) {
            // The anchors hold their load values until scenes 3 and 19 first set them; nothing drawn depends on it.
            Signature withFirstAnchors = s;
            withFirstAnchors.anchorX = loop[phase].anchorX;
            withFirstAnchors.anchorY = loop[phase].anchorY;
            ASSERT_EQ(withFirstAnchors, loop[phase]) << "tick " << tick;
            loop[phase] = s;
        } else {
            ASSERT_EQ(s, loop[phase]) << "tick " << tick;
        }
        ++compared;
        if (tick % 17 == 0) {  // 17 and 416 share no factor: every phase is sampled once in 17 loops
            ASSERT_EQ(StageHash(form.stageBitmap), stages[phase]) << "stage of tick " << tick;
            ++stagesCompared;
        }
    }
    softgdi::SetObserver(nullptr);
    Release(form);
    RecordProperty("ticks", std::to_string(ticks));
    std::printf("soak: %ld ticks, %ld compared with the first loop, %ld stages\n", ticks, compared, stagesCompared);
    EXPECT_EQ(compared, std::max(0L, ticks - kLoop));
}

}  // namespace
}  // namespace timeline_test
