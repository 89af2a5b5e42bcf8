// What the about dialog shows, in the form's own terms (twips, colours, fonts); each backend lays it out.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace plat {

inline constexpr int kTwipsPerPixel = 15;  // the design setting the dialog was laid out at

struct DialogFont {
    std::string_view face;  // empty: the dialog's default font
    double points = 0;
    bool bold = false;
    int charset = 0;
};

struct DialogLabel {
    std::string_view text;
    std::uint32_t rgb;  // 0xRRGGBB
    int left, top, width, height;  // twips, from the client area's top-left corner
    DialogFont font;
    bool autoSize;  // takes its text's size at load
    bool centred;
};

struct DialogButton {
    std::string_view text;
    int left, top, width, height;  // twips
};

struct DialogDesign {
    std::string_view caption;
    int left, top, width, height;  // client area in twips, from the screen's top-left corner
    std::uint32_t background;      // 0xRRGGBB
    std::uint32_t foreground;
    std::array<DialogLabel, 4> labels;  // in tab order
    DialogButton button;
};

}  // namespace plat
