// Hooks that exist only in the test build of the saver (YOKAI_TEST_BUILD), never in the shipped files:
// a creation call made to fail on request, a shorter timer, and a log of the GDI objects the program
// holds, counted at its own creation and deletion calls (Wine does not count them per process).
// The test build reads, all optional:
//   YOKAI1_FAIL     the name of one creation call to fail (RegisterClassExW, CreateWindowExW, GetDC, SetTimer)
//   YOKAI1_TICK_MS  the timer's interval in place of 150 ms
//   YOKAI1_LOG      a file to append "<event> <number> gdi <live objects> cursor <display count>" lines to
#pragma once

#ifdef YOKAI_TEST_BUILD

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testbuild {

inline long g_liveObjects = 0;
inline int g_cursorCount = 0;  // as the last ShowCursor call returned it

template <typename Handle>
Handle Made(Handle handle) {
    if (handle != nullptr) ++g_liveObjects;
    return handle;
}
inline BOOL Freed(BOOL ok) {
    if (ok) --g_liveObjects;
    return ok;
}
inline int Cursor(int count) {
    g_cursorCount = count;
    return count;
}

inline bool Fails(const char* call) {
    const char* which = std::getenv("YOKAI1_FAIL");
    return which != nullptr && std::strcmp(which, call) == 0;
}

inline unsigned TickMs(unsigned normal) {
    const char* ms = std::getenv("YOKAI1_TICK_MS");
    return ms != nullptr ? static_cast<unsigned>(std::strtoul(ms, nullptr, 10)) : normal;
}

inline void Log(const char* event, long number) {
    const char* path = std::getenv("YOKAI1_LOG");
    if (path == nullptr) return;
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s %ld gdi %ld cursor %d\n", event, number, g_liveObjects, g_cursorCount);
        std::fclose(f);
    }
}

}  // namespace testbuild

// Every GDI creation and deletion the program makes, counted. A function-like macro does not expand
// inside itself, so each one still calls the system's function of that name.
#define CreateDCA(...) ::testbuild::Made(CreateDCA(__VA_ARGS__))
#define CreateCompatibleDC(...) ::testbuild::Made(CreateCompatibleDC(__VA_ARGS__))
#define CreateCompatibleBitmap(...) ::testbuild::Made(CreateCompatibleBitmap(__VA_ARGS__))
#define CreateSolidBrush(...) ::testbuild::Made(CreateSolidBrush(__VA_ARGS__))
#define CreateFontW(...) ::testbuild::Made(CreateFontW(__VA_ARGS__))
#define CreateFontIndirectW(...) ::testbuild::Made(CreateFontIndirectW(__VA_ARGS__))
#define DeleteDC(...) ::testbuild::Freed(DeleteDC(__VA_ARGS__))
#define DeleteObject(...) ::testbuild::Freed(DeleteObject(__VA_ARGS__))
#define ShowCursor(...) ::testbuild::Cursor(ShowCursor(__VA_ARGS__))

#else

namespace testbuild {
inline constexpr bool Fails(const char*) { return false; }
inline constexpr unsigned TickMs(unsigned normal) { return normal; }
inline void Log(const char*, long) {}
}  // namespace testbuild

#endif
