#pragma once
// A captured frame: RGBA pixels, top row first, and its PNG file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/status.h"
#include "render/canvas_layout.h"

namespace render {

struct FrameImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA
  // Mean colour of a rectangle (clipped to the image), each channel 0..255.
  struct Mean {
    float r = 0, g = 0, b = 0;
  };
  Mean mean(const PixelRect& r) const;
  // Distinct colours in a rectangle, up to `cap`: a flat fill has one.
  int distinct_colours(const PixelRect& r, int cap = 64) const;
  // Pixels that differ between two images of the same size within a rectangle.
  int differing_pixels(const FrameImage& other, const PixelRect& r) const;
};

// An error when there is no frame or the file cannot be written.
engine::Status write_png(const FrameImage& image, const std::string& path);

}  // namespace render
