#include "platform/x11/x11_identity.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "pictures/rle8.h"

namespace plat {
std::span<const std::uint8_t> IconBytes();
}

namespace plat::x11 {

namespace {

bool Utf8Ctype() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// Xlib picks the charsets of COMPOUND_TEXT by the C library's current LC_CTYPE: under the C locale it
// writes the kanji and kana partly as Chinese GB 2312, under a UTF-8 locale all as Japanese JIS X 0208.
// The conversion runs under a UTF-8 locale, the user's own where it is one; the caller's is put back.
class Utf8Scope {
public:
    Utf8Scope() : saved_(std::setlocale(LC_CTYPE, nullptr)) {
        for (const char* name : {"", "C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            if (std::setlocale(LC_CTYPE, name) != nullptr && Utf8Ctype() && XSupportsLocale()) return;
        }
        std::setlocale(LC_CTYPE, saved_.c_str());
    }
    ~Utf8Scope() { std::setlocale(LC_CTYPE, saved_.c_str()); }
    Utf8Scope(const Utf8Scope&) = delete;
    Utf8Scope& operator=(const Utf8Scope&) = delete;

private:
    std::string saved_;
};

void SetUtf8Property(Display* dpy, Window window, const char* name, const std::string& text) {
    XChangeProperty(dpy, window, XInternAtom(dpy, name, False), XInternAtom(dpy, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
}

}  // namespace

void SetTitle(Display* dpy, Window window, std::string_view utf8) {
    std::string text(utf8);
    char res_name[] = "yokai1";
    char res_class[] = "Yokai1";
    XClassHint hint{res_name, res_class};
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        // ASCII is already a STRING: no locale to load for it.
        XStoreName(dpy, window, text.c_str());
        XSetIconName(dpy, window, text.c_str());
        XSetClassHint(dpy, window, &hint);
    } else {
        Utf8Scope scope;
        Xutf8SetWMProperties(dpy, window, text.c_str(), text.c_str(), nullptr, 0, nullptr, nullptr, &hint);
    }
    SetUtf8Property(dpy, window, "_NET_WM_NAME", text);
    SetUtf8Property(dpy, window, "_NET_WM_ICON_NAME", text);
}

// The icon is stored as one 32x32 picture of 16 colours: a 4-bit image and a 1-bit transparency mask,
// both bottom-up. _NET_WM_ICON wants width, height and ARGB pixels top-down, each in a long.
void SetProgramIcon(Display* dpy, Window window) {
    const std::span<const std::uint8_t> ico = IconBytes();
    constexpr int kSide = 32;
    constexpr std::size_t kHeader = 40, kPalette = 16 * 4, kColourRow = kSide / 2, kMaskRow = kSide / 8;
    if (ico.size() < 6 + 16) return;
    const std::size_t at = pictures::ReadU32(ico, 6 + 12);
    if (at > ico.size() || ico.size() - at < kHeader + kPalette + kSide * (kColourRow + kMaskRow)) return;
    if (pictures::ReadU32(ico, at) != kHeader || ico[at + 14] != 4) return;
    const std::size_t palette = at + kHeader, colours = palette + kPalette, mask = colours + kSide * kColourRow;
    std::vector<unsigned long> data{kSide, kSide};
    for (int y = 0; y < kSide; ++y) {
        const std::size_t row = kSide - 1 - y;
        for (std::size_t x = 0; x < kSide; ++x) {
            const std::uint8_t pair = ico[colours + row * kColourRow + x / 2];
            const std::size_t entry = palette + 4 * std::size_t(x % 2 == 0 ? pair >> 4 : pair & 0x0F);
            const bool clear = (ico[mask + row * kMaskRow + x / 8] >> (7 - x % 8)) & 1;
            data.push_back((clear ? 0ul : 0xFF000000ul) | (ico[entry + 2] << 16) | (ico[entry + 1] << 8) |
                           ico[entry]);
        }
    }
    XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}

}  // namespace plat::x11
