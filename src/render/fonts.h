#pragma once
// The text faces: one font rasterised at two sizes, so both small labels and large titles are
// drawn from glyphs near their size (scaling glyphs far up blurs them, far down makes them
// shimmer).
struct ImFont;

namespace render {

struct Fonts {
  ImFont* small = nullptr;  // rasterised at kSmallPixels
  ImFont* large = nullptr;  // rasterised at kLargePixels
  static constexpr float kSmallPixels = 30;
  static constexpr float kLargePixels = 80;
  ImFont* pick(float pixels) const {
    return pixels <= kSmallPixels * 1.3f || !large ? small : large;
  }
};

}  // namespace render
