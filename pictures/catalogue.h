// The 70 pictures: where each lives, its size and what it is drawn as. A picture is named by its slot
// in this table; the scenes reach the slots through the small functions in namespace `pic`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pictures {

enum class Form : std::uint8_t { mekurabe, aoboze, rokuroku, logo };
enum class Role : std::uint8_t { background, figure, mask, nameStrip, titleTile, caption };

using PicId = int;
inline constexpr int kPictureCount = 70;
inline constexpr int kNoIndex = -1;
inline constexpr int kNoMask = -1;

struct PictureInfo {
    Form form;
    std::string_view control;
    int index;  // kNoIndex for a single picture
    int width, height;  // inner size
    Role role;
    int greys;  // grey levels that occur in it
    PicId mask;  // slot of its mask, for figure pictures
};

struct Size {
    int w, h;
};

namespace detail {
using R = Role;
constexpr Form M = Form::mekurabe, A = Form::aoboze, K = Form::rokuroku, L = Form::logo;
}  // namespace detail

// Catalogue order: the four forms in load order, each form's pictures by control and index.
inline constexpr std::array<PictureInfo, kPictureCount> kCatalogue = [] {
    using namespace detail;
    return std::array<PictureInfo, kPictureCount>{{
        {M, "back", kNoIndex, 422, 468, R::background, 16, kNoMask},  // 0
        {M, "king", 0, 75, 49, R::figure, 16, 2},
        {M, "king", 1, 75, 49, R::mask, 2, kNoMask},
        {M, "king", 2, 71, 63, R::figure, 16, 4},
        {M, "king", 3, 71, 63, R::mask, 2, kNoMask},
        {M, "king", 4, 54, 73, R::figure, 16, 6},
        {M, "king", 5, 54, 73, R::mask, 2, kNoMask},
        {M, "king", 6, 70, 62, R::figure, 16, 8},
        {M, "king", 7, 70, 62, R::mask, 2, kNoMask},
        {M, "king", 8, 71, 65, R::figure, 16, 10},
        {M, "king", 9, 71, 65, R::mask, 2, kNoMask},  // 10
        {M, "king", 10, 61, 72, R::figure, 16, 12},
        {M, "king", 11, 61, 72, R::mask, 2, kNoMask},
        {M, "king", 12, 71, 60, R::figure, 16, 14},
        {M, "king", 13, 71, 60, R::mask, 2, kNoMask},
        {M, "king", 14, 75, 49, R::figure, 16, 16},
        {M, "king", 15, 75, 49, R::mask, 2, kNoMask},
        {M, "king", 16, 71, 63, R::figure, 16, 18},
        {M, "king", 17, 71, 63, R::mask, 2, kNoMask},
        {M, "king", 18, 54, 73, R::figure, 16, 20},
        {M, "king", 19, 54, 73, R::mask, 2, kNoMask},  // 20
        {M, "eye1", 0, 24, 15, R::figure, 13, 22},
        {M, "eye1", 1, 24, 15, R::mask, 2, kNoMask},
        {M, "eye2", 0, 164, 87, R::figure, 15, 24},
        {M, "eye2", 1, 164, 87, R::mask, 2, kNoMask},
        {M, "logo", kNoIndex, 50, 120, R::nameStrip, 17, kNoMask},  // 25
        {A, "back", kNoIndex, 450, 480, R::background, 16, kNoMask},  // 26
        {A, "body", 0, 147, 172, R::figure, 16, 28},
        {A, "body", 1, 147, 172, R::mask, 2, kNoMask},
        {A, "face", 0, 58, 57, R::figure, 16, 30},
        {A, "face", 1, 58, 57, R::mask, 2, kNoMask},  // 30
        {A, "face", 2, 52, 60, R::figure, 16, 32},
        {A, "face", 3, 52, 60, R::mask, 2, kNoMask},
        {A, "hat", 0, 124, 58, R::figure, 16, 34},
        {A, "hat", 1, 124, 58, R::mask, 2, kNoMask},
        {A, "hat", 2, 130, 50, R::figure, 16, 36},
        {A, "hat", 3, 130, 50, R::mask, 2, kNoMask},
        {A, "hat", 4, 122, 57, R::figure, 16, 38},
        {A, "hat", 5, 122, 57, R::mask, 2, kNoMask},
        {A, "hat", 6, 122, 57, R::figure, 16, 40},
        {A, "hat", 7, 122, 57, R::mask, 2, kNoMask},  // 40
        {A, "logo", kNoIndex, 50, 120, R::nameStrip, 17, kNoMask},  // 41
        {K, "back", kNoIndex, 440, 480, R::background, 16, kNoMask},  // 42
        {K, "neck", 0, 104, 380, R::figure, 16, 44},
        {K, "neck", 1, 104, 380, R::mask, 2, kNoMask},
        {K, "head", 0, 68, 158, R::figure, 18, 46},
        {K, "head", 1, 68, 158, R::mask, 2, kNoMask},
        {K, "head", 2, 163, 63, R::figure, 17, 48},
        {K, "head", 3, 163, 63, R::mask, 2, kNoMask},
        {K, "head", 4, 138, 100, R::figure, 18, 50},
        {K, "head", 5, 138, 100, R::mask, 2, kNoMask},  // 50
        {K, "head", 6, 68, 158, R::figure, 18, 46},
        {K, "head", 8, 163, 63, R::figure, 18, 48},
        {K, "head", 10, 138, 100, R::figure, 18, 50},
        {K, "head", 12, 138, 100, R::figure, 18, 55},
        {K, "head", 13, 138, 100, R::mask, 2, kNoMask},
        {K, "head", 14, 68, 158, R::figure, 18, 57},
        {K, "head", 15, 68, 158, R::mask, 2, kNoMask},
        {K, "logo", kNoIndex, 50, 120, R::nameStrip, 17, kNoMask},  // 58
        {L, "logoa", 0, 140, 160, R::titleTile, 18, kNoMask},  // 59
        {L, "logoa", 1, 140, 160, R::titleTile, 18, kNoMask},  // 60
        {L, "logoa", 2, 140, 160, R::titleTile, 18, kNoMask},
        {L, "logoa", 3, 140, 160, R::titleTile, 17, kNoMask},
        {L, "logob", 0, 140, 160, R::titleTile, 18, kNoMask},
        {L, "logob", 1, 140, 160, R::titleTile, 18, kNoMask},
        {L, "logob", 2, 140, 160, R::titleTile, 18, kNoMask},
        {L, "logob", 3, 140, 160, R::titleTile, 17, kNoMask},
        {L, "url", kNoIndex, 372, 18, R::caption, 2, kNoMask},
        {L, "brand", kNoIndex, 362, 29, R::caption, 2, kNoMask},
        {L, "credit", kNoIndex, 169, 29, R::caption, 8, kNoMask},  // 69
    }};
}();

constexpr std::string_view FormName(Form f) {
    switch (f) {
        case Form::mekurabe: return "mekurabe";
        case Form::aoboze: return "aoboze";
        case Form::rokuroku: return "rokuroku";
        case Form::logo: return "logo";
    }
    return "";
}

constexpr std::optional<PicId> Find(Form form, std::string_view control, int index = kNoIndex) {
    for (int i = 0; i < kPictureCount; ++i) {
        const PictureInfo& p = kCatalogue[i];
        if (p.form == form && p.control == control && p.index == index) return i;
    }
    return std::nullopt;
}

constexpr bool Valid(PicId id) { return id >= 0 && id < kPictureCount; }
constexpr Size InnerSize(PicId id) { return {kCatalogue[id].width, kCatalogue[id].height}; }
constexpr Size OuterSize(PicId id) { return {kCatalogue[id].width + 2, kCatalogue[id].height + 2}; }

// "mekurabe.king(3)", "aoboze.logo"
std::string Name(PicId id);
// "mekurabe/king-3.bmp", "aoboze/logo.bmp": where the picture is stored under assets/
std::string StoredPath(PicId id);

}  // namespace pictures

// Slots by the names the scenes use. Array members take the same index as in the form.
namespace pic {
using pictures::PicId;
namespace detail {
constexpr PicId Slot(pictures::Form f, std::string_view c, int i = pictures::kNoIndex) {
    return pictures::Find(f, c, i).value();
}
}  // namespace detail
using pictures::Form;
inline constexpr PicId mekurabe_back = detail::Slot(Form::mekurabe, "back");
constexpr PicId king(int i) { return detail::Slot(Form::mekurabe, "king", 0) + i; }
constexpr PicId eye1(int i) { return detail::Slot(Form::mekurabe, "eye1", 0) + i; }
constexpr PicId eye2(int i) { return detail::Slot(Form::mekurabe, "eye2", 0) + i; }
inline constexpr PicId mekurabe_logo = detail::Slot(Form::mekurabe, "logo");
inline constexpr PicId aoboze_back = detail::Slot(Form::aoboze, "back");
constexpr PicId body(int i) { return detail::Slot(Form::aoboze, "body", 0) + i; }
constexpr PicId face(int i) { return detail::Slot(Form::aoboze, "face", 0) + i; }
constexpr PicId hat(int i) { return detail::Slot(Form::aoboze, "hat", 0) + i; }
inline constexpr PicId aoboze_logo = detail::Slot(Form::aoboze, "logo");
inline constexpr PicId rokuroku_back = detail::Slot(Form::rokuroku, "back");
constexpr PicId neck(int i) { return detail::Slot(Form::rokuroku, "neck", 0) + i; }
// head has no index 7, 9 or 11: 8 and 10 sit right after 6, and 12 right after 10.
constexpr PicId head(int i) {
    return detail::Slot(Form::rokuroku, "head", 0) + (i <= 6 ? i : i <= 10 ? 6 + (i - 6) / 2 : i - 3);
}
inline constexpr PicId rokuroku_logo = detail::Slot(Form::rokuroku, "logo");
constexpr PicId logoa(int i) { return detail::Slot(Form::logo, "logoa", 0) + i; }
constexpr PicId logob(int i) { return detail::Slot(Form::logo, "logob", 0) + i; }
inline constexpr PicId url = detail::Slot(Form::logo, "url");
inline constexpr PicId brand = detail::Slot(Form::logo, "brand");
inline constexpr PicId credit = detail::Slot(Form::logo, "credit");
}  // namespace pic
