// The about dialog on Linux: an SDL2 window painted on its own surface, text through SDL2_ttf with faces
// found by fontconfig. Labels and the one push button are drawn here; the button takes the focus, so Enter
// and the space bar press it as a click on it does.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_common.h"

namespace plat {

namespace {

// Debian's faces in place of the Windows ones the dialog was designed with.
constexpr const char* kMinchoFamily = "IPAMincho";  // for "ＭＳ 明朝"
constexpr const char* kDefaultFamily = "Noto Sans CJK JP";
constexpr double kDefaultPoints = 9;
constexpr int kTwipsPerPoint = 20;

int Pixels(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }

SDL_Rect PixelRect(int left, int top, int width, int height) {
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

SDL_Color Colour(std::uint32_t rgb) {
    return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
}

// The file and face index that fontconfig picks for a family; a Japanese face is preferred when the family
// is missing, so the labels still show their text.
bool FindFont(const std::string& family, std::string& file, int& index) {
    if (FcInit() == FcFalse) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    FcChar8* path = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (found) file = reinterpret_cast<const char*>(path);
    index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternDestroy(match);
    return found;
}

// Sizes are in pixels at the design setting: one point is 20 twips.
TTF_Font* OpenFont(const DialogFont& font) {
    std::string family = font.face.empty() ? kDefaultFamily : std::string(font.face);
    if (family == "ＭＳ 明朝") family = kMinchoFamily;
    const double points = font.face.empty() ? kDefaultPoints : font.points;
    std::string file;
    int index = 0;
    if (!FindFont(family, file, index)) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), Pixels(points * kTwipsPerPoint), index);
    if (f != nullptr && font.bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    return f;
}

// One label, laid out at load: an auto-sized label takes its text's size, keeping its left edge, or its
// centre when its text is centred.
struct Label {
    SDL_Rect box{};
    SDL_Surface* text = nullptr;
    bool centred = false;
};

struct Button {
    SDL_Rect box{};
    SDL_Surface* text = nullptr;
    bool pressed = false;
};

struct Dialog {
    const DialogDesign& design;
    SDL_Window* window = nullptr;
    std::array<Label, 4> labels{};
    Button button{};
    bool mouseHeld = false;  // the left button went down on OK and is not yet released
    bool spaceHeld = false;
};

SDL_Surface* RenderText(TTF_Font* font, std::string_view text, std::uint32_t rgb) {
    if (font == nullptr) return nullptr;
    return TTF_RenderUTF8_Blended(font, std::string(text).c_str(), Colour(rgb));
}

void LayOut(Dialog& d) {
    for (std::size_t i = 0; i < d.labels.size(); ++i) {
        const DialogLabel& plan = d.design.labels[i];
        Label& label = d.labels[i];
        label.box = PixelRect(plan.left, plan.top, plan.width, plan.height);
        label.centred = plan.centred;
        TTF_Font* font = OpenFont(plan.font);
        label.text = RenderText(font, plan.text, plan.rgb);
        if (plan.autoSize && font != nullptr) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, std::string(plan.text).c_str(), &w, &h);
            if (plan.centred) label.box.x += (label.box.w - w) / 2;
            label.box.w = w;
            label.box.h = TTF_FontHeight(font);
        }
        if (font != nullptr) TTF_CloseFont(font);
    }
    const DialogButton& b = d.design.button;
    d.button.box = PixelRect(b.left, b.top, b.width, b.height);
    TTF_Font* font = OpenFont(DialogFont{});
    d.button.text = RenderText(font, b.text, d.design.foreground);
    if (font != nullptr) TTF_CloseFont(font);
}

void FillRect(SDL_Surface* s, int x, int y, int w, int h, std::uint32_t rgb) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

void Frame(SDL_Surface* s, const SDL_Rect& r, std::uint32_t topLeft, std::uint32_t bottomRight) {
    FillRect(s, r.x, r.y, r.w, 1, topLeft);
    FillRect(s, r.x, r.y, 1, r.h, topLeft);
    FillRect(s, r.x, r.y + r.h - 1, r.w, 1, bottomRight);
    FillRect(s, r.x + r.w - 1, r.y, 1, r.h, bottomRight);
}

// The focus cue: a dotted rectangle inside the button's edge, every other pixel lit.
void FocusCue(SDL_Surface* s, const SDL_Rect& r, std::uint32_t rgb) {
    for (int x = r.x; x < r.x + r.w; x += 2) {
        FillRect(s, x, r.y, 1, 1, rgb);
        FillRect(s, x, r.y + r.h - 1, 1, 1, rgb);
    }
    for (int y = r.y; y < r.y + r.h; y += 2) {
        FillRect(s, r.x, y, 1, 1, rgb);
        FillRect(s, r.x + r.w - 1, y, 1, 1, rgb);
    }
}

void DrawText(SDL_Surface* target, SDL_Surface* text, const SDL_Rect& box, bool centreX, bool centreY, int nudge) {
    if (text == nullptr) return;
    SDL_Rect at{box.x + nudge, box.y + nudge, text->w, text->h};
    if (centreX) at.x += (box.w - text->w) / 2;
    if (centreY) at.y += (box.h - text->h) / 2;
    SDL_SetClipRect(target, &box);  // a label shows no more of its text than its box holds
    SDL_BlitSurface(text, nullptr, target, &at);
    SDL_SetClipRect(target, nullptr);
}

void Paint(Dialog& d) {
    SDL_Surface* s = SDL_GetWindowSurface(d.window);
    if (s == nullptr) return;
    FillRect(s, 0, 0, s->w, s->h, d.design.background);
    for (const Label& label : d.labels) DrawText(s, label.text, label.box, label.centred, false, 0);

    // A black push button: the default button's outer line, a raised (or, held down, sunken) edge, and the
    // focus cue, since the button always has the focus.
    const Button& b = d.button;
    const SDL_Rect& r = b.box;
    FillRect(s, r.x, r.y, r.w, r.h, d.design.background);
    Frame(s, r, 0xFFFFFF, 0xFFFFFF);
    const SDL_Rect edge{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    const SDL_Rect inner{r.x + 2, r.y + 2, r.w - 4, r.h - 4};
    if (b.pressed) {
        Frame(s, edge, 0x808080, 0x808080);
    } else {
        Frame(s, edge, 0xE0E0E0, 0x404040);
        Frame(s, inner, 0xA0A0A0, 0x808080);
    }
    DrawText(s, b.text, r, true, true, b.pressed ? 1 : 0);
    FocusCue(s, SDL_Rect{r.x + 4, r.y + 4, r.w - 8, r.h - 8}, 0xC0C0C0);
    SDL_UpdateWindowSurface(d.window);
}

bool OnButton(const Dialog& d, int x, int y) {
    const SDL_Point p{x, y};
    return SDL_PointInRect(&p, &d.button.box) == SDL_TRUE;
}

void SetPressed(Dialog& d, bool pressed) {
    if (d.button.pressed == pressed) return;
    d.button.pressed = pressed;
    Paint(d);
}

void Release(Dialog& d) {
    for (Label& label : d.labels) SDL_FreeSurface(label.text);
    SDL_FreeSurface(d.button.text);
    if (d.window != nullptr) SDL_DestroyWindow(d.window);
}

}  // namespace

void ShowDialogModal(const DialogDesign& design, Form& form) {
    sdl::InitVideo();
    softgdi::SetCursorHook(sdl::ApplyCursor);
    form.Load();

    TTF_Init();  // without it the labels stay empty; the button still works
    Dialog d{design};
    LayOut(d);
    const SDL_Rect client = PixelRect(design.left, design.top, design.width, design.height);
    d.window = SDL_CreateWindow(std::string(design.caption).c_str(), client.x, client.y, client.w, client.h,
                                SDL_WINDOW_RESIZABLE);
    if (d.window == nullptr) EndProgram();
    sdl::SetProgramIcon(d.window);
    sdl::ApplyCursor(softgdi::CursorCount());
    SDL_RaiseWindow(d.window);  // opens active, so Enter and space reach its button at once
    Paint(d);

    // Each wait blocks until the window system has something for us.
    for (;;) {
        SDL_Event e;
        if (SDL_WaitEvent(&e) == 0) e.type = SDL_QUIT;  // no more events will come: as good as closed
        switch (e.type) {
            case SDL_QUIT:
                form.CloseRequest();
                Release(d);
                return;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    form.CloseRequest();
                    Release(d);
                    return;
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    Paint(d);
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat != 0) break;
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                    form.Click();
                } else if (e.key.keysym.sym == SDLK_SPACE) {
                    d.spaceHeld = true;
                    SetPressed(d, true);
                }
                break;
            case SDL_KEYUP:
                // The space bar presses the button as it comes up, as a mouse button does.
                if (e.key.keysym.sym == SDLK_SPACE && d.spaceHeld) {
                    d.spaceHeld = false;
                    SetPressed(d, d.mouseHeld);
                    form.Click();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && OnButton(d, e.button.x, e.button.y)) {
                    d.mouseHeld = true;
                    SetPressed(d, true);
                }
                break;
            case SDL_MOUSEMOTION:
                if (d.mouseHeld) SetPressed(d, OnButton(d, e.motion.x, e.motion.y) || d.spaceHeld);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && d.mouseHeld) {
                    d.mouseHeld = false;
                    const bool inside = OnButton(d, e.button.x, e.button.y);
                    SetPressed(d, d.spaceHeld);
                    if (inside) form.Click();
                }
                break;
            default: break;
        }
    }
}

}  // namespace plat
