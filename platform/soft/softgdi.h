// Software GDI: memory device contexts, bitmaps and brushes with the GDI calls the saver makes.
// Pixels are 32-bit 0x00RRGGBB; black is all bits clear and white all colour bits set, so the
// AND and XOR raster operations work bit by bit as on a true-colour display. A bitmap whose pixels are
// all grey (R = G = B) keeps one byte a pixel: the saver's pictures and stage are grey, and AND and XOR of
// greys stay grey, so it draws with a quarter of the memory and its traffic. The first other colour
// turns the bitmap into 32-bit pixels; either way every call has the same effect on the pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/soft/arena.h"

using BOOL = int;
using DWORD = std::uint32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR, as in GDI

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;

namespace softgdi {
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool Empty() const { return right <= left || bottom <= top; }
};
struct Surface;
inline constexpr int kWaitDepth = 6;  // writes a row may hold back
}  // namespace softgdi

// The objects behind the handles. Only softgdi.cpp touches their insides.
enum class SoftKind { bitmap, brush };

struct SoftObject {
    explicit SoftObject(SoftKind k) : kind(k) {}
    SoftKind kind;
    bool stock = false;
    int selections = 0;  // contexts that hold it; GDI refuses to delete a selected object
};

struct SoftBitmap;
// One write over part of a row: a fill of `colour` when `source` is null, else a raster operation
// with the source's row `sourceRow` shifted by `shiftX`.
struct SoftWrite {
    const SoftBitmap* source;
    int sourceRow, x0, x1, shiftX;
    DWORD rop;
    std::uint32_t colour;
};

struct SoftBitmap : SoftObject {
    SoftBitmap(int w, int h);  // black, kept grey
    int width, height;
    softgdi::PixelVector<std::uint8_t> grey;     // one level a pixel while every pixel is grey
    softgdi::PixelVector<std::uint32_t> colour;  // 0x00RRGGBB a pixel once one is not; `grey` is then empty
    bool IsGrey() const { return colour.empty(); }
    // A digest for each row of the writes that made what it shows: rows of one width with equal keys show
    // equal pixels, so a row written again as it already is costs nothing, and a reader finds the rows
    // that may have changed without looking at their pixels.
    std::vector<std::uint64_t> key;
    // The key of what each row's pixels hold now; it differs from `key` while writes wait.
    std::vector<std::uint64_t> held;
    // Writes not carried out yet, up to softgdi::kWaitDepth a row, in order: a row cleared, covered
    // and drawn over as it was a beat before is not written at all, and a row that changed is written
    // once, when it is read.
    std::vector<SoftWrite> deferred;    // kWaitDepth a row, made when first needed
    std::vector<std::uint8_t> waiting;  // how many each row holds
    bool listed = false;                // among the bitmaps with writes waiting
    std::uint64_t lentRound = 0;        // writes waiting elsewhere read it (while equal to the current round)
};

struct SoftBrush : SoftObject {
    explicit SoftBrush(std::uint32_t xrgb) : SoftObject(SoftKind::brush), colour(xrgb) {}
    std::uint32_t colour;
};

struct SoftDC {
    SoftBitmap* bitmap = nullptr;
    SoftBrush* brush = nullptr;
    std::uint32_t pen = 0;  // the stock black pen
    bool display = false;   // the display context only serves as a model
    softgdi::Surface* surface = nullptr;  // a window's context draws on the screen, not on a bitmap
};

using HGDIOBJ = SoftObject*;
using HBITMAP = SoftBitmap*;
using HBRUSH = SoftBrush*;
using HDC = SoftDC*;

HDC CreateDCA(const char* driver, const char* device, const char* output, const void* initData);
HDC CreateCompatibleDC(HDC model);
HBITMAP CreateCompatibleBitmap(HDC model, int width, int height);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HBRUSH CreateSolidBrush(COLORREF colour);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC dc);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
int ShowCursor(BOOL show);

namespace softgdi {

// Sees every BitBlt and Rectangle before it is carried out (the trace tool and tests use it).
struct Observer {
    virtual ~Observer() = default;
    virtual void OnBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) = 0;
    virtual void OnRectangle(HDC dc, int left, int top, int right, int bottom) = 0;
};
void SetObserver(Observer* observer);

// Where a window's context draws: the screen behind it keeps the pixels, not the program.
struct Surface {
    virtual ~Surface() = default;
    // Fills [left, right) x [top, bottom), which may reach beyond the window.
    virtual void Fill(Rect area, std::uint32_t colour) = 0;
    // Copies `from` (inside `source`) to (x, y) with SRCCOPY; the other raster operations need the screen's
    // pixels and have no effect here.
    virtual void Copy(int x, int y, HBITMAP source, Rect from) = 0;
};
// A context whose Rectangle and BitBlt go to `surface`; no bitmap can be selected into it.
HDC CreateSurfaceDC(Surface* surface);

// A bitmap with the given size whose pixels are set from `pixels` (rows top-down, width*height values).
HBITMAP CreateBitmapFrom(int width, int height, const std::uint32_t* pixels);
// The same from one index a pixel into `palette`.
HBITMAP CreateBitmapFrom(int width, int height, const std::uint8_t* indexes, std::span<const std::uint32_t, 256> palette);

// Read access to a bitmap's pixels for presentation and inspection.
int Width(HBITMAP bitmap);
int Height(HBITMAP bitmap);
std::uint32_t Pixel(HBITMAP bitmap, int x, int y);
// Every pixel as 0x00RRGGBB, rows top-down.
std::vector<std::uint32_t> CopyPixels(HBITMAP bitmap);
// The pixels as the bitmap keeps them: one level each while it is grey (else nullptr), or 0x00RRGGBB
// each once it is not (else nullptr). Rows top-down, `Width` values a row. Only rows settled by
// `SettleRows` are sure to hold what the bitmap shows; the kind of pixel does not change on settling.
const std::uint8_t* GreyPixels(HBITMAP bitmap);
const std::uint32_t* ColourPixels(HBITMAP bitmap);
void SettleRows(HBITMAP bitmap, int top, int bottom);
// Each row's key, top-down: a row whose key is as it was shows the same pixels as it did (up to a
// 64-bit digest's chance of a collision); a changed key may still show the same pixels.
std::span<const std::uint64_t> RowKeys(HBITMAP bitmap);
HBITMAP SelectedBitmap(HDC dc);

// The pointer display count that ShowCursor keeps, and a hook told of each change.
int CursorCount();
void ResetCursorCount(int count);
void SetCursorHook(void (*hook)(int count));

// Live objects of each kind, to check that nothing leaks.
int LiveObjects();

}  // namespace softgdi
