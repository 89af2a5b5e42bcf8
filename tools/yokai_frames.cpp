// yokai-frames: runs the saver's own stage and timeline on the headless window to trace what each tick
// draws, or to render ticks as PNG files or one loop as an animated GIF.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"
#include "stage/bgform.h"
#include "timeline/scene_machine.h"
#include "tools/image_files.h"

namespace {

// The gif form takes no --first or --count, because it always records exactly one loop starting at
// tick 1.
constexpr const char* kUsage =
    "usage: yokai-frames trace [--first N] [--count M]\n"
    "       yokai-frames png DIR [--first N] [--count M] [--screen WxH]\n"
    "       yokai-frames gif FILE [--screen WxH]\n";

// Exit status 2 marks a bad command line, which keeps it apart from the status 1 that main returns
// for runtime failures.
int UsageError(const std::string& why) {
    std::cerr << "yokai-frames: " << why << "\n" << kUsage;
    return 2;
}

// Accepts only a whole decimal string. Empty text, trailing characters ("12x") or a value that
// overflows long gives nullopt. A leading minus does parse, so callers must range-check the
// result.
std::optional<long> ParseNumber(std::string_view s) {
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

struct Options {
    std::string command, path;
    // By default, output covers ticks 1 through one full loop.
    long first = 1, count = timeline::kLoopTicks;
    int screenW = 640, screenH = 480;
};

// Returns an error message, or nullopt on success. Every option takes the next argument as its
// value, even if that argument starts with "--". A repeated option keeps its last value. For
// example, "png out --first 5 --count 3" selects ticks 5, 6 and 7.
std::optional<std::string> Parse(int argc, char** argv, Options& o) {
    if (argc < 2) return "no command";
    o.command = argv[1];
    if (o.command != "trace" && o.command != "png" && o.command != "gif") return "unknown command '" + o.command + "'";
    int i = 2;
    if (o.command != "trace") {
        if (argc < 3 || std::string_view(argv[2]).starts_with("--")) return o.command + " needs an output path";
        o.path = argv[2];
        i = 3;
    }
    for (; i < argc; ++i) {
        const std::string_view opt = argv[i];
        if (i + 1 >= argc) return "option " + std::string(opt) + " needs a value";
        const std::string_view value = argv[++i];
        // For gif, --first and --count fall through to the unknown-option error.
        if ((opt == "--first" || opt == "--count") && o.command != "gif") {
            const auto n = ParseNumber(value);
            // The 100000000 cap keeps first + count well inside long for the tick loops.
            if (!n || *n < 1 || *n > 100000000) return std::string(opt) + " takes a whole number from 1";
            (opt == "--first" ? o.first : o.count) = *n;
        } else if (opt == "--screen" && o.command != "trace") {
            // Splits at the first 'x'. "1024x768" gives 1024 and 768. "1024" or "x768" fail.
            const std::size_t x = value.find('x');
            const auto w = x == std::string_view::npos ? std::nullopt : ParseNumber(value.substr(0, x));
            const auto h = x == std::string_view::npos ? std::nullopt : ParseNumber(value.substr(x + 1));
            if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192) return "--screen takes WxH, e.g. 1024x768";
            o.screenW = static_cast<int>(*w);
            o.screenH = static_cast<int>(*h);
        } else {
            return "unknown option '" + std::string(opt) + "' for " + o.command;
        }
    }
    return std::nullopt;
}

// Only these three raster ops have names; any other op prints "?".
const char* RopName(DWORD rop) {
    switch (rop) {
        case SRCCOPY: return "SRCCOPY";
        case SRCAND: return "SRCAND";
        case SRCINVERT: return "SRCINVERT";
        default: return "?";
    }
}

// Lists the copies onto the stage and the whole-window clears, the way the trace prints them.
struct Tracer final : softgdi::Observer {
    const stage::BgForm* form = nullptr;
    bool on = false;
    void OnBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) override {
        // Copies are logged only onto the stage DC and only while on is set, so form must be
        // assigned before on is turned on.
        if (!on || dst != form->stageDC) return;
        // The source DC is looked up among the form's pictures to print its name.
        std::printf("blit %s %d %d %d %d %d %d %s\n", pictures::Name(form->pictures.Find(src)).c_str(), x, y, w, h, sx,
                    sy, RopName(rop));
    }
    void OnRectangle(HDC dc, int, int, int, int) override {
        // A rectangle drawn on the window DC is reported as a clear.
        if (on && dc == plat::WindowDC()) std::printf("clear-window\n");
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (auto error = Parse(argc, argv, o)) return UsageError(*error);

    // The headless screen is sized before the form is shown, so the captured image matches
    // --screen.
    plat::headless::Configure(o.screenW, o.screenH);
    stage::BgForm form;
    try {
        plat::ShowStageModal(form);
    } catch (const plat::headless::ProgramEnded&) {
        return 1;
    }
    HBITMAP screen = plat::headless::ScreenImage();

    if (o.command == "trace") {
        Tracer tracer;
        tracer.form = &form;
        softgdi::SetObserver(&tracer);
        // Ticks before first still run so the timeline reaches the same state. With first 5 and
        // count 3, ticks 1 to 7 run and ticks 5 to 7 print.
        for (long tick = 1; tick < o.first + o.count; ++tick) {
            tracer.on = tick >= o.first;
            // Scene and frame are printed before Timer, so they show the state the tick starts
            // from.
            if (tracer.on) std::printf("tick %ld scene %d frame %d\n", tick, form.scene.sceneNo, form.scene.frameNo);
            form.Timer();
            if (tracer.on) std::printf("present %d\n", form.alignment);
        }
        // The observer is detached before tracer goes out of scope.
        softgdi::SetObserver(nullptr);
        // A failed flush, such as a write error on stdout, becomes exit status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    if (o.command == "png") {
        std::error_code ec;
        std::filesystem::create_directories(o.path, ec);
        if (ec) {
            std::cerr << "yokai-frames: cannot make " << o.path << ": " << ec.message() << "\n";
            return 1;
        }
        for (long tick = 1; tick < o.first + o.count; ++tick) {
            form.Timer();
            if (tick < o.first) continue;
            char name[32];
            // The name is zero-padded to five digits, so tick 7 becomes "00007.png".
            std::snprintf(name, sizeof name, "%05ld.png", tick);
            const std::string file = (std::filesystem::path(o.path) / name).string();
            if (!tools::WritePng(file, o.screenW, o.screenH, softgdi::CopyPixels(screen).data())) {
                std::cerr << "yokai-frames: cannot write " << file << "\n";
                return 1;
            }
        }
        return 0;
    }

    tools::GifWriter gif(o.screenW, o.screenH, 15);  // 150 ms a frame
    for (int tick = 1; tick <= timeline::kLoopTicks; ++tick) {
        form.Timer();
        gif.AddFrame(softgdi::CopyPixels(screen).data());
    }
    // The file is written only once every loop frame has been added.
    if (!gif.Write(o.path)) {
        std::cerr << "yokai-frames: cannot write " << o.path << "\n";
        return 1;
    }
    return 0;
}
