/*
 * Measures a captured RGBA frame and saves it as a PNG. The measuring methods first cut their
 * rectangle to the image, then read packed pixels, so parts outside the picture count for nothing.
 * The image itself is left unchanged.
 */
#include "render/frame_image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <set>

namespace render {
namespace {

struct Clip {
  int x0, y0, x1, y1;
};

// Each edge is cut to whole pixels and clamped by itself, with x1 and y1 exclusive. With x = -5
// and w = 20 on an image 10 wide the columns are 0 to 9; a rectangle wholly outside comes out
// empty.
Clip clip(const PixelRect& r, int w, int h) {
  return {std::clamp(static_cast<int>(r.x), 0, w), std::clamp(static_cast<int>(r.y), 0, h),
          std::clamp(static_cast<int>(r.x + r.w), 0, w),
          std::clamp(static_cast<int>(r.y + r.h), 0, h)};
}

}  // namespace

// Unchecked: x and y must lie inside the image. At width 10, pixel (3, 2) starts at byte (2 * 10 +
// 3) * 4 = 92.
std::uint32_t FrameImage::pixel(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        4;
  return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) |
         (std::uint32_t{rgba[i + 2]} << 8) | rgba[i + 3];
}

FrameImage::Mean FrameImage::mean(const PixelRect& r) const {
  const Clip c = clip(r, width, height);
  double s[3] = {0, 0, 0};
  long n = 0;
  for (int y = c.y0; y < c.y1; ++y)
    for (int x = c.x0; x < c.x1; ++x) {
      const std::uint32_t p = pixel(x, y);
      s[0] += (p >> 24) & 0xff;
      s[1] += (p >> 16) & 0xff;
      s[2] += (p >> 8) & 0xff;
      ++n;
    }
  // An empty rectangle gives black instead of dividing by zero.
  if (!n) return {};
  return {static_cast<float>(s[0] / n), static_cast<float>(s[1] / n), static_cast<float>(s[2] / n)};
}

int FrameImage::distinct_colours(const PixelRect& r, int cap) const {
  const Clip c = clip(r, width, height);
  std::set<std::uint32_t> seen;
  for (int y = c.y0; y < c.y1; ++y)
    for (int x = c.x0; x < c.x1; ++x) {
      seen.insert(pixel(x, y));
      // Stops early, so a result equal to `cap` means at least that many.
      if (static_cast<int>(seen.size()) >= cap) return cap;
    }
  return static_cast<int>(seen.size());
}

int FrameImage::differing_pixels(const FrameImage& other, const PixelRect& r) const {
  // -1 keeps a size mismatch apart from 0, no difference.
  if (other.width != width || other.height != height) return -1;
  const Clip c = clip(r, width, height);
  int n = 0;
  for (int y = c.y0; y < c.y1; ++y)
    for (int x = c.x0; x < c.x1; ++x) n += pixel(x, y) != other.pixel(x, y);
  return n;
}

engine::Status write_png(const FrameImage& image, const std::string& path) {
  // The size must match exactly, as the PNG writer reads height * width * 4 bytes unchecked.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    return engine::make_error(engine::ErrorKind::kInvalidArgument, "no frame to write");
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4))
    return engine::make_error(engine::ErrorKind::kIo, "cannot write " + path);
  return {};
}

}  // namespace render
