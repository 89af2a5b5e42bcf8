// PNG and animated GIF writers (zlib and giflib) for the preview tool: 0x00RRGGBB pixels, rows top-down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels);

// Frames of one size, shown `delayCs` hundredths of a second each, looping for ever.
class GifWriter {
public:
    GifWriter(int width, int height, int delayCs);
    void AddFrame(const std::uint32_t* pixels);
    bool Write(const std::string& path) const;

private:
    std::uint8_t Index(std::uint32_t pixel);
    int width_, height_, delayCs_;
    std::vector<std::uint32_t> colours_;
    struct Frame {
        int left, top, width, height;
        std::vector<std::uint8_t> indexes;  // rows of the changed rectangle
    };
    std::vector<Frame> frames_;
    std::vector<std::uint8_t> previous_;
};

}  // namespace tools
