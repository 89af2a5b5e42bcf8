// Xft and fontconfig, loaded when the about dialog opens. The saver itself never draws text, and
// linking them in would load eight more libraries (freetype, expat, libpng, ...) at each of its starts.
#pragma once

#include <X11/Xft/Xft.h>
#include <fontconfig/fontconfig.h>

namespace plat::x11 {

#define YOKAI_FONT_FUNCTIONS(F)                                                                             \
    F(FcCharSetAddChar) F(FcCharSetCreate) F(FcCharSetDestroy) F(FcCharSetIsSubset) F(FcPatternAddCharSet) \
    F(FcPatternAddDouble) F(FcPatternAddInteger) F(FcPatternAddString) F(FcPatternCreate)                  \
    F(FcPatternDestroy) F(FcPatternGetCharSet) F(FcPatternGetString) F(FcStrCmpIgnoreCase)                 \
    F(FcUtf8ToUcs4) F(XftColorAllocValue) F(XftDrawCreate) F(XftDrawDestroy) F(XftDrawRect)                \
    F(XftDrawSetClip) F(XftDrawSetClipRectangles) F(XftDrawStringUtf8) F(XftFontClose) F(XftFontMatch)     \
    F(XftFontOpenPattern) F(XftTextExtentsUtf8)

struct FontLibrary {
#define YOKAI_FONT_POINTER(name) decltype(&::name) name = nullptr;
    YOKAI_FONT_FUNCTIONS(YOKAI_FONT_POINTER)
#undef YOKAI_FONT_POINTER
};

// The functions, loaded on the first call; when the libraries cannot be loaded, prints one line on
// stderr and exits with status 1.
const FontLibrary& FontLibraryOrExit();

}  // namespace plat::x11
