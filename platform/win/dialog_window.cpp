// The about dialog on Windows: a real dialog (the dialog manager gives Enter, space and the default
// button), laid out in pixels from the form's twips at the display's own ratio.
#include <cmath>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/win/resource_ids.h"
#include "platform/win/text.h"

namespace plat {

namespace {

struct Dialog {
    const DialogDesign* design = nullptr;
    Form* form = nullptr;
    HBRUSH background = nullptr;
    HWND labels[4] = {};
    HFONT fonts[4] = {};
    HFONT defaultFont = nullptr;  // also in `fonts` for every label that has no face of its own
    HICON icons[2] = {};
    HWND button = nullptr;
    void (Form::*ending)() = nullptr;  // the handler that the dialog's end calls, once it is gone
};
Dialog g_dialog;

constexpr int kFirstLabelId = 1001;

COLORREF ToColorRef(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Twips to pixels at the display's real pixels per inch (1440 twips an inch).
struct Scale {
    int perInchX = 96, perInchY = 96;
    int X(int twips) const { return MulDiv(twips, perInchX, 1440); }
    int Y(int twips) const { return MulDiv(twips, perInchY, 1440); }
};

HFONT MakeFont(const DialogFont& font, const Scale& scale) {
    if (font.face.empty()) return g_dialog.defaultFont;
    const std::wstring face = win::Widen(font.face);
    const int height = -static_cast<int>(std::lround(font.points * scale.perInchY / 72.0));  // character height
    HFONT made = CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    return made ? made : g_dialog.defaultFont;
}

SIZE MeasureText(HWND control, HFONT font, const std::wstring& text) {
    SIZE size{};
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return size;
}

HWND MakeLabel(HWND dialog, int index, const DialogLabel& label, const Scale& scale) {
    const std::wstring text = win::Widen(label.text);
    const DWORD style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX | (label.centred ? SS_CENTER : SS_LEFT);
    HWND control = CreateWindowExW(0, L"STATIC", text.c_str(), style, scale.X(label.left), scale.Y(label.top),
                                   scale.X(label.width), scale.Y(label.height), dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstLabelId + index)),
                                   GetModuleHandleW(nullptr), nullptr);
    HFONT font = MakeFont(label.font, scale);
    g_dialog.fonts[index] = font;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (label.autoSize) {
        // A centred label keeps its design centre when it takes its text's width.
        const SIZE size = MeasureText(control, font, text);
        const int x = scale.X(label.left) + (label.centred ? (scale.X(label.width) - size.cx) / 2 : 0);
        SetWindowPos(control, nullptr, x, scale.Y(label.top), size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    g_dialog.labels[index] = control;
    return control;
}

// Places the window so that its client area has the form's size and stands where the form says,
// whatever frame the system draws around it.
void PlaceClientArea(HWND dialog, const RECT& want) {
    RECT frame = want;
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SetWindowPos(dialog, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client;
        GetClientRect(dialog, &client);
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        const int dx = want.left - origin.x, dy = want.top - origin.y;
        const int dw = (want.right - want.left) - client.right, dh = (want.bottom - want.top) - client.bottom;
        if (dx == 0 && dy == 0 && dw == 0 && dh == 0) return;
        frame.left += dx;
        frame.top += dy;
        frame.right += dx + dw;
        frame.bottom += dy + dh;
    }
}

void Build(HWND dialog) {
    const DialogDesign& design = *g_dialog.design;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    SetWindowTextW(dialog, win::Widen(design.caption).c_str());
    const auto icon = [&](int metricX, int metricY) {
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(YK_IDI_PROGRAM), IMAGE_ICON,
                                             GetSystemMetrics(metricX), GetSystemMetrics(metricY), 0));
    };
    g_dialog.icons[0] = icon(SM_CXICON, SM_CYICON);
    g_dialog.icons[1] = icon(SM_CXSMICON, SM_CYSMICON);
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(g_dialog.icons[0]));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(g_dialog.icons[1]));

    Scale scale;
    HDC screen = GetDC(nullptr);
    scale.perInchX = GetDeviceCaps(screen, LOGPIXELSX);
    scale.perInchY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    g_dialog.defaultFont = CreateFontIndirectW(&metrics.lfMessageFont);

    // Created in tab order: Label1, Label2, Label3, Command1, Label4. Only the button is a tab stop.
    for (int i = 0; i < 3; ++i) MakeLabel(dialog, i, design.labels[static_cast<std::size_t>(i)], scale);
    const DialogButton& b = design.button;
    g_dialog.button = CreateWindowExW(0, L"BUTTON", win::Widen(b.text).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, scale.X(b.left),
                                      scale.Y(b.top), scale.X(b.width), scale.Y(b.height), dialog,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
    SendMessageW(g_dialog.button, WM_SETFONT, reinterpret_cast<WPARAM>(g_dialog.defaultFont), FALSE);
    MakeLabel(dialog, 3, design.labels[3], scale);
    SendMessageW(dialog, DM_SETDEFID, IDOK, 0);

    const int left = scale.X(design.left), top = scale.Y(design.top);
    PlaceClientArea(dialog, RECT{left, top, left + scale.X(design.width), top + scale.Y(design.height)});
}

// A push button only takes a background colour when it paints itself: black face, raised edge (sunken
// while pressed), the default button's frame, the form's text colour and the focus cue.
void DrawButton(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    FillRect(dc, &r, g_dialog.background);
    HBRUSH frame = CreateSolidBrush(ToColorRef(g_dialog.design->foreground));
    FrameRect(dc, &r, frame);  // the default button's frame
    DeleteObject(frame);
    InflateRect(&r, -1, -1);
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const std::wstring text = win::Widen(g_dialog.design->button.text);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(g_dialog.design->foreground));
    RECT textBox = r;
    if (pressed) OffsetRect(&textBox, 1, 1);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if ((item.itemState & ODS_FOCUS) != 0) {
        InflateRect(&r, -3, -3);
        DrawFocusRect(dc, &r);
    }
}

// The form's handler ends the program, so it runs once the dialog is gone and its objects are freed.
void End(HWND dialog, void (Form::*handler)()) {
    g_dialog.ending = handler;
    EndDialog(dialog, 0);
}

// The same rule as the stage's (all freed, in order): called once the dialog and its controls are
// destroyed, so nothing holds these any more. A label without a face of its own shares the default
// font's handle, which is freed once, after the labels' own.
void ReleaseDialog() {
    for (HFONT& font : g_dialog.fonts) {
        if (font != nullptr && font != g_dialog.defaultFont) DeleteObject(font);
        font = nullptr;
    }
    if (g_dialog.defaultFont != nullptr) DeleteObject(g_dialog.defaultFont);
    g_dialog.defaultFont = nullptr;
    for (HICON& icon : g_dialog.icons) {
        if (icon != nullptr) DestroyIcon(icon);
        icon = nullptr;
    }
    if (g_dialog.background != nullptr) DeleteObject(g_dialog.background);
    g_dialog.background = nullptr;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            Build(dialog);
            g_dialog.form->Load();
            SetFocus(g_dialog.button);
            return FALSE;  // the focus is set
        case WM_CTLCOLORDLG:
            return reinterpret_cast<INT_PTR>(g_dialog.background);
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            const int index = id - kFirstLabelId;
            if (index >= 0 && index < 4)
                SetTextColor(dc, ToColorRef(g_dialog.design->labels[static_cast<std::size_t>(index)].rgb));
            SetBkColor(dc, ToColorRef(g_dialog.design->background));
            return reinterpret_cast<INT_PTR>(g_dialog.background);
        }
        case WM_DRAWITEM:
            if (wParam == IDOK) {
                DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            return FALSE;
        case WM_COMMAND:
            // Enter (the default button), space on the button and a click all come as IDOK. Escape
            // (IDCANCEL) does nothing: the form has no cancel button.
            if (LOWORD(wParam) == IDOK) End(dialog, &Form::Click);
            return TRUE;
        case WM_CLOSE:
            End(dialog, &Form::CloseRequest);
            return TRUE;
        case WM_ENDSESSION:
            if (wParam) End(dialog, &Form::CloseRequest);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void ShowDialogModal(const DialogDesign& design, Form& form) {
    g_dialog.design = &design;
    g_dialog.form = &form;
    g_dialog.background = CreateSolidBrush(ToColorRef(design.background));

    // An empty template: no controls, no menu, default class, no title; Build fills it in pixels.
    alignas(DWORD) WORD buffer[16] = {};
    DLGTEMPLATE header{};
    header.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;  // a resizable top-level window's defaults
    header.dwExtendedStyle = WS_EX_APPWINDOW;
    std::memcpy(buffer, &header, sizeof header);  // followed by menu 0, class 0, title "" (zeros)
    const INT_PTR shown = DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                                  reinterpret_cast<const DLGTEMPLATE*>(buffer), nullptr,
                                                  DialogProc, 0);
    ReleaseDialog();
    if (shown == -1) ExitProcess(1);  // no dialog could be made: end rather than linger unseen
    if (g_dialog.ending == nullptr) EndProgram();
    (form.*g_dialog.ending)();
}

}  // namespace plat
