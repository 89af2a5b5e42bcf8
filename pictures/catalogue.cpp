#include "pictures/catalogue.h"

namespace pictures {

// Every slot function names the picture with the same control and index.
static_assert([] {
    for (int i = 0; i < 20; ++i)
        if (pic::king(i) != Find(Form::mekurabe, "king", i)) return false;
    for (int i = 0; i < 8; ++i)
        if (pic::hat(i) != Find(Form::aoboze, "hat", i)) return false;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 13, 14, 15})
        if (pic::head(i) != Find(Form::rokuroku, "head", i)) return false;
    for (int i = 0; i < 4; ++i)
        if (pic::logoa(i) != Find(Form::logo, "logoa", i) || pic::logob(i) != Find(Form::logo, "logob", i))
            return false;
    return pic::face(3) == Find(Form::aoboze, "face", 3) && pic::body(1) == Find(Form::aoboze, "body", 1) &&
           pic::neck(1) == Find(Form::rokuroku, "neck", 1) && pic::eye1(1) == Find(Form::mekurabe, "eye1", 1) &&
           pic::eye2(1) == Find(Form::mekurabe, "eye2", 1);
}());

namespace {
// FORM, the separator, CONTROL, then the index between `open` and `close` when the picture has one.
std::string Spell(PicId id, char separator, std::string_view open, std::string_view close) {
    const PictureInfo& p = kCatalogue[id];
    std::string s(FormName(p.form));
    s += separator;
    s += p.control;
    if (p.index != kNoIndex) {
        s += open;
        s += std::to_string(p.index);
        s += close;
    }
    return s;
}
}  // namespace

std::string Name(PicId id) { return Valid(id) ? Spell(id, '.', "(", ")") : "?"; }

std::string StoredPath(PicId id) { return Valid(id) ? Spell(id, '/', "-", "") + ".bmp" : std::string(); }

}  // namespace pictures
