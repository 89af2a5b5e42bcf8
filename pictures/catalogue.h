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

// Catalogue order: the four forms in load order, each form's pictures by control and index. The rows
// are made by the build from pictures/catalogue.txt, the one list of the pictures.
inline constexpr std::array<PictureInfo, kPictureCount> kCatalogue = [] {
    using namespace detail;
    return std::array<PictureInfo, kPictureCount>{{
#include "pictures/catalogue_rows.inc"
    }};
}();
static_assert(kCatalogue.back().width > 0, "pictures/catalogue.txt has fewer rows than kPictureCount");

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
