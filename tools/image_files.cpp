#include "tools/image_files.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <unordered_map>

namespace tools {

namespace {

void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    Be32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Be32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

void Le16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// GIF's variable-width LZW, 8-bit codes in, sub-blocks out.
void Lzw(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& indexes) {
    constexpr int kMinBits = 8, kClear = 256, kEnd = 257;
    out.push_back(kMinBits);
    std::vector<std::uint8_t> packed;
    std::uint32_t bitBuffer = 0;
    int bitCount = 0, codeBits = kMinBits + 1, next = kEnd + 1;
    auto emit = [&](int code) {
        bitBuffer |= static_cast<std::uint32_t>(code) << bitCount;
        bitCount += codeBits;
        while (bitCount >= 8) {
            packed.push_back(static_cast<std::uint8_t>(bitBuffer & 0xFF));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    std::unordered_map<std::uint32_t, int> table;
    emit(kClear);
    int prefix = -1;
    for (std::uint8_t c : indexes) {
        if (prefix < 0) {
            prefix = c;
            continue;
        }
        const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | c;
        auto it = table.find(key);
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        emit(prefix);
        if (next < 4096) {
            if (next == (1 << codeBits)) ++codeBits;  // the decoder widens as this code is made
            table[key] = next++;
        } else {
            emit(kClear);
            table.clear();
            codeBits = kMinBits + 1;
            next = kEnd + 1;
        }
        prefix = c;
    }
    if (prefix >= 0) emit(prefix);
    emit(kEnd);
    if (bitCount > 0) packed.push_back(static_cast<std::uint8_t>(bitBuffer & 0xFF));
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                   packed.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    out.push_back(0);
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels) {
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(height) * (1 + 3 * std::size_t(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * width + x];
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Be32(header, static_cast<std::uint32_t>(width));
    Be32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return Save(path, out);
}

GifWriter::GifWriter(int width, int height, int delayCs) : width_(width), height_(height), delayCs_(delayCs) {}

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
    int left = 0, top = 0, right = width_, bottom = height_;
    if (!first_) {
        left = width_, top = height_, right = 0, bottom = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (indexes[std::size_t(y) * width_ + x] != previous_[std::size_t(y) * width_ + x]) {
                    left = std::min(left, x), right = std::max(right, x + 1);
                    top = std::min(top, y), bottom = std::max(bottom, y + 1);
                }
        if (right <= left) left = 0, top = 0, right = 1, bottom = 1;
    }
    first_ = false;

    body_.insert(body_.end(), {0x21, 0xF9, 4, 0x04});  // graphic control: keep the frame, delay
    Le16(body_, delayCs_);
    body_.insert(body_.end(), {0, 0});
    body_.push_back(0x2C);
    Le16(body_, left), Le16(body_, top), Le16(body_, right - left), Le16(body_, bottom - top);
    body_.push_back(0);
    std::vector<std::uint8_t> part;
    part.reserve(std::size_t(right - left) * (bottom - top));
    for (int y = top; y < bottom; ++y)
        part.insert(part.end(), indexes.begin() + std::ptrdiff_t(y) * width_ + left,
                    indexes.begin() + std::ptrdiff_t(y) * width_ + right);
    Lzw(body_, part);
    previous_ = std::move(indexes);
}

bool GifWriter::Write(const std::string& path) const {
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Le16(out, width_);
    Le16(out, height_);
    out.insert(out.end(), {0xF7, 0, 0});  // global table of 256 colours
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = i < int(colours_.size()) ? colours_[std::size_t(i)] : 0;
        out.insert(out.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
    }
    out.insert(out.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    out.insert(out.end(), body_.begin(), body_.end());
    out.push_back(0x3B);
    return Save(path, out);
}

}  // namespace tools
