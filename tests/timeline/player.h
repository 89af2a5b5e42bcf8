// Plays the saver's own stage and timeline on the headless window and records what reaches the
// platform on every tick: the whole-window clears, the copies onto the stage, the presentation.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "stage/bgform.h"

namespace timeline_test {

struct Blit {
    std::string picture;  // "mekurabe.king(3)"
    int x, y, w, h, sx, sy;
    DWORD rop;
    bool operator==(const Blit&) const = default;
};

inline const char* RopName(DWORD rop) {
    return rop == SRCCOPY ? "SRCCOPY" : rop == SRCAND ? "SRCAND" : rop == SRCINVERT ? "SRCINVERT" : "?";
}

inline std::ostream& operator<<(std::ostream& os, const Blit& b) {
    return os << b.picture << " " << b.x << " " << b.y << " " << b.w << " " << b.h << " " << b.sx << " " << b.sy
              << " " << RopName(b.rop);
}

struct Present {
    int x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0;
    DWORD rop = 0;
};

struct TickRecord {
    long tick = 0;
    int scene = 0, frame = 0;  // as the tick began
    int clears = 0;            // whole-window fills
    int blitsBeforeClear = -1;  // copies onto the stage made before the first of them
    std::vector<Blit> blits;   // onto the stage, in order
    std::vector<Present> presents;
    int alignment = 0;
    timeline::SceneState after;  // the state the tick leaves
};

// The saver leaves its stage and pictures to the end of the process; a test gives them back.
inline void Release(stage::BgForm& form) {
    for (int i = 0; i < pictures::kPictureCount; ++i) {
        DeleteDC(form.pictures.source[i]);
        DeleteObject(form.pictures.image[i]);
    }
    DeleteDC(form.stageDC);
    DeleteObject(form.stageBitmap);
    DeleteDC(form.displayDC);
}

// One saver on a headless screen of the given size, loaded and ready for its first tick.
class Player final : public softgdi::Observer {
public:
    explicit Player(int screenW = 640, int screenH = 480) {
        plat::headless::Configure(screenW, screenH);
        plat::ShowStageModal(form);
        softgdi::SetObserver(this);
    }
    ~Player() override {
        softgdi::SetObserver(nullptr);
        Release(form);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    TickRecord Tick() {
        current_ = TickRecord{};
        current_.tick = ++ticks_;
        current_.scene = form.scene.sceneNo;
        current_.frame = form.scene.frameNo;
        snapshots_.clear();
        form.Timer();
        current_.alignment = form.alignment;
        current_.after = form.scene;
        return current_;
    }

    // Keep a copy of the stage as it is before each copy onto it (for pixel checks of single draws).
    void SnapshotBeforeEachBlit(bool on) { snapshotting_ = on; }
    // The stage before the n-th copy of the last tick.
    const std::vector<std::uint32_t>& StageBefore(std::size_t n) const { return snapshots_.at(n); }

    std::uint32_t StagePixel(int x, int y) const { return softgdi::Pixel(form.stageBitmap, x, y); }
    std::vector<std::uint32_t> Stage() const { return Copy(form.stageBitmap); }
    HBITMAP Screen() const { return plat::headless::ScreenImage(); }

    // A picture's pixel, by its name in the trace.
    std::uint32_t PicturePixel(const std::string& name, int x, int y) const {
        static const std::map<std::string, int> ids = [] {
            std::map<std::string, int> m;
            for (int i = 0; i < pictures::kPictureCount; ++i) m[pictures::Name(i)] = i;
            return m;
        }();
        const auto it = ids.find(name);
        return it == ids.end() ? 0xDEADBEEF : softgdi::Pixel(form.pictures.image[it->second], x, y);
    }

    static std::vector<std::uint32_t> Copy(HBITMAP bm) { return softgdi::CopyPixels(bm); }

    stage::BgForm form;

private:
    void OnBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) override {
        if (dst == form.stageDC) {
            if (snapshotting_) snapshots_.push_back(Copy(form.stageBitmap));
            current_.blits.push_back({Name(src), x, y, w, h, sx, sy, rop});
        } else if (dst == plat::WindowDC() && src == form.stageDC) {
            current_.presents.push_back({x, y, w, h, sx, sy, rop});
        }
    }
    void OnRectangle(HDC dc, int, int, int, int) override {
        if (dc != plat::WindowDC()) return;
        if (current_.clears++ == 0) current_.blitsBeforeClear = static_cast<int>(current_.blits.size());
    }
    std::string Name(HDC src) const { return pictures::Name(form.pictures.Find(src)); }

    long ticks_ = 0;
    TickRecord current_;
    bool snapshotting_ = false;
    std::vector<std::vector<std::uint32_t>> snapshots_;
};

// The first loop and one tick more, played once per test process.
inline const std::vector<TickRecord>& FirstLoop() {
    static const std::vector<TickRecord> loop = [] {
        Player player;
        std::vector<TickRecord> ticks;
        for (int i = 0; i < timeline::kLoopTicks + 1; ++i) ticks.push_back(player.Tick());
        return ticks;
    }();
    return loop;
}

// The tick of the first loop that draws this scene at this frame.
inline std::optional<TickRecord> At(int scene, int frame) {
    for (const TickRecord& t : FirstLoop())
        if (t.scene == scene && t.frame == frame && t.tick <= timeline::kLoopTicks) return t;
    return std::nullopt;
}

// The three kinds of draw, written as the copies they make.
using Draws = std::vector<Blit>;
inline Draws Opaque(const std::string& p, int x, int y, int w, int h, int sx = 0, int sy = 0) {
    return {{p, x, y, w, h, sx, sy, SRCCOPY}};
}
inline Draws Masked(const std::string& p, const std::string& m, int x, int y, int w, int h, int sx = 0, int sy = 0) {
    return {{m, x, y, w, h, sx, sy, SRCAND}, {p, x, y, w, h, sx, sy, SRCINVERT}};
}
inline Draws And(const std::string& p, int x, int y, int w, int h) { return {{p, x, y, w, h, 0, 0, SRCAND}}; }
inline Draws Frame(std::initializer_list<Draws> parts) {
    Draws all;
    for (const Draws& d : parts) all.insert(all.end(), d.begin(), d.end());
    return all;
}

}  // namespace timeline_test
