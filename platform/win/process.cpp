// The process on Windows: the previous-instance mark, the argument text, the immediate end, the screen
// size, and the pictures carried as resources.
#include <cstring>
#include <vector>

#include "pictures/catalogue.h"
#include "platform/platform.h"
#include "platform/win/resource_ids.h"
#include "platform/win/text.h"

namespace plat {

namespace {

// The command line less the program's path, the way the C runtime finds lpCmdLine: a quoted path runs to
// its closing quote, an unquoted one to the first blank; then the blanks that follow are dropped. The
// rest is kept exactly, trailing blanks included.
std::wstring_view AfterProgramPath(std::wstring_view line) {
    std::size_t i = 0;
    if (!line.empty() && line[0] == L'"') {
        i = line.find(L'"', 1);
        i = (i == std::wstring_view::npos) ? line.size() : i + 1;
    } else {
        while (i < line.size() && line[i] != L' ' && line[i] != L'\t') ++i;
    }
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    return line.substr(i);
}

}  // namespace

const std::string& ArgumentText() {
    static const std::string text = win::Narrow(AfterProgramPath(GetCommandLineW()));
    return text;
}

// A named mutex in this session: the first copy creates it and never closes it, so the system releases
// it only when that copy's process ends, however it ends (a failed start included).
bool PrevInstance() {
    static const bool previous = [] {
        CreateMutexW(nullptr, FALSE, L"yokai1.screensaver.instance");
        return GetLastError() == ERROR_ALREADY_EXISTS;
    }();
    return previous;
}

void EndProgram() {
    testbuild::Log("end", 0);
    ExitProcess(0);
}

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

HBITMAP CreatePictureBitmap(HDC model, int width, int height, const std::uint8_t* indexes,
                            std::span<const std::uint32_t, 256> palette) {
    HBITMAP bitmap = CreateCompatibleBitmap(model, width, height);
    // 0x00RRGGBB is B, G, R, 0 in memory: a 32-bit DIB as it is.
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = palette[indexes[i]];
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBits(model, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    return bitmap;
}

std::span<const std::uint8_t> AssetBytes(int slot) {
    if (!pictures::Valid(slot)) return {};
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(YK_IDR_PICTURE_BASE + slot),
                                 MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(self, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return {};
    return {static_cast<const std::uint8_t*>(bytes), SizeofResource(self, found)};
}

}  // namespace plat
