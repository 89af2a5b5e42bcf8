/*
 * Writes preview images. WritePng packs 0x00RRGGBB pixels into 8-bit RGB rows, deflates them with
 * zlib and wraps them in PNG chunks. GifWriter gathers frames: AddFrame maps each pixel to an
 * index in one palette shared by every frame, grown in order of first appearance, and keeps only
 * the rectangle of indexes that differ from the previous frame. Write then emits that palette
 * once, a looping extension, and every stored rectangle with the same delay, each left under the
 * next. All AddFrame calls must come before Write, whose palette includes colours from every
 * frame.
 */
#include "tools/image_files.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace tools {

namespace {

// Appends most significant byte first: 0x12345678 gives 12 34 56 78.
void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// The length counts the data only. The CRC, taken from start, covers the type and the data but not
// the length.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    Be32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Be32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// The stream's state after the write is false if the file could not be opened or written.
bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels) {
    std::vector<std::uint8_t> raw;
    // Each row is one filter byte plus 3 bytes per pixel, so an 800-wide row takes 2401 bytes.
    raw.reserve(std::size_t(height) * (1 + 3 * std::size_t(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * width + x];
            // The top byte of each pixel is dropped.
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    // compressBound gives the worst-case size. compress2 at level 6 writes the real size back into
    // packedSize, which then trims the buffer.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Be32(header, static_cast<std::uint32_t>(width));
    Be32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8 and colour type 2, then compression, filter and interlace methods 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return Save(path, out);
}

GifWriter::GifWriter(int width, int height, int delayCs) : width_(width), height_(height), delayCs_(delayCs) {}

// A linear search. The first 256 distinct colours get their own index in the order met, and each
// later new colour maps to the nearest entry, the lowest index on a tie.
std::uint8_t GifWriter::Index(std::uint32_t pixel) {
    auto it = std::find(colours_.begin(), colours_.end(), pixel);
    if (it != colours_.end()) return static_cast<std::uint8_t>(it - colours_.begin());
    if (colours_.size() < 256) {
        colours_.push_back(pixel);
        return static_cast<std::uint8_t>(colours_.size() - 1);
    }
    // A full table: the nearest colour we have (the saver draws in greys, so this is rare).
    auto distance = [pixel](std::uint32_t c) {
        int d = 0;
        // The sum of channel differences: 0x102030 against 0x112233 gives 1 + 2 + 3 = 6.
        for (int s = 0; s < 24; s += 8) d += std::abs(int((c >> s) & 0xFF) - int((pixel >> s) & 0xFF));
        return d;
    };
    return static_cast<std::uint8_t>(
        std::min_element(colours_.begin(), colours_.end(), [&](auto a, auto b) { return distance(a) < distance(b); }) -
        colours_.begin());
}

void GifWriter::AddFrame(const std::uint32_t* pixels) {
    std::vector<std::uint8_t> indexes(std::size_t(width_) * height_);
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = Index(pixels[i]);

    // Only the rectangle that changed since the last frame is stored; the rest stays on screen.
    Frame frame{0, 0, width_, height_, {}};
    // The first frame has nothing to compare with, so it is stored whole.
    if (!previous_.empty()) {
        int left = width_, top = height_, right = 0, bottom = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (indexes[std::size_t(y) * width_ + x] != previous_[std::size_t(y) * width_ + x]) {
                    left = std::min(left, x), right = std::max(right, x + 1);
                    top = std::min(top, y), bottom = std::max(bottom, y + 1);
                }
        // An unchanged frame still stores a 1 by 1 rectangle at the corner, repeating the old
        // index, so the frame and its delay are kept.
        if (right <= left) left = 0, top = 0, right = 1, bottom = 1;
        // right and bottom are exclusive: a change only at (5, 7) gives a 1 by 1 rectangle at 5,
        // 7.
        frame = {left, top, right - left, bottom - top, {}};
    }
    frame.indexes.reserve(std::size_t(frame.width) * frame.height);
    for (int y = frame.top; y < frame.top + frame.height; ++y) {
        const auto row = indexes.begin() + std::ptrdiff_t(y) * width_ + frame.left;
        frame.indexes.insert(frame.indexes.end(), row, row + frame.width);
    }
    frames_.push_back(std::move(frame));
    // Frames are compared by index. Once the palette is full, two colours mapped to one entry
    // count as unchanged.
    previous_ = std::move(indexes);
}

bool GifWriter::Write(const std::string& path) const {
    // Opened here rather than by giflib, which would make the file readable by its owner alone.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    int error = 0;
    GifFileType* gif = EGifOpenFileHandle(fd, &error);
    if (!gif) {
        close(fd);
        return false;
    }
    // The version flag is set to GIF89, which the extensions written below need.
    EGifSetGifVersion(gif, true);

    // The table always has 256 entries; slots past the colours met are black.
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    bool ok = map != nullptr;
    if (ok) {
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t c = i < int(colours_.size()) ? colours_[std::size_t(i)] : 0;
            map->Colors[i] = {GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)};
        }
        // Colour resolution 8 and background index 0, with the global map.
        ok = EGifPutScreenDesc(gif, width_, height_, 8, 0, map) == GIF_OK;
    }
    GifFreeMapObject(map);

    // Loop for ever.
    GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // The 1 marks the loop sub-block, followed by a little-endian 16-bit count of 0.
    GifByteType loop[] = {1, 0, 0};
    // Chaining with && stops all further writing after the first failure.
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof app, app) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;  // keep the frame under the next one
    control.DelayTime = delayCs_;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    // One control block is encoded once and repeated before every frame.
    const auto controlSize = static_cast<int>(EGifGCBToExtension(&control, controlBytes));

    for (const Frame& f : frames_) {
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, controlSize, controlBytes) == GIF_OK &&
             EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < f.height; ++y) {
            // EGifPutLine takes a non-const pointer.
            auto* row = const_cast<GifPixelType*>(f.indexes.data() + std::size_t(y) * f.width);
            ok = EGifPutLine(gif, row, f.width) == GIF_OK;
        }
    }
    // EGifCloseFile is evaluated first, so the file is closed even when an earlier step failed.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace tools
