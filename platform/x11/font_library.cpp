/*
 * Loads Xft (and fontconfig through it) with dlopen on the first call and fills one FontLibrary
 * entry per name in YOKAI_FONT_FUNCTIONS with dlsym. Later calls return the same table. A library
 * that cannot be opened or a missing name prints one line and exits, so a caller never gets a
 * partly filled table.
 */
#include "platform/x11/font_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace plat::x11 {

namespace {
constexpr const char* kXft = "libXft.so.2";  // fontconfig comes with it
}

const FontLibrary& FontLibraryOrExit() {
    static FontLibrary library;
    static bool loaded = false;
    if (loaded) return library;
    void* handle = dlopen(kXft, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "yokai1: cannot load the about dialog's text library: %s\n", dlerror());
        std::exit(1);
    }
    // A handle finds the symbols of the libraries it brought in as well.
#define YOKAI_FONT_LOAD(name)                                                                         \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                   \
    if (library.name == nullptr) {                                                                    \
        std::fprintf(stderr, "yokai1: the about dialog's text library has no %s\n", #name);           \
        std::exit(1);                                                                                 \
    }
    // Expands to one lookup and check per listed name; `loaded` is set only after every lookup has
    // succeeded.
    YOKAI_FONT_FUNCTIONS(YOKAI_FONT_LOAD)
#undef YOKAI_FONT_LOAD
    loaded = true;
    return library;
}

}  // namespace plat::x11
