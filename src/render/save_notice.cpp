/*
 * Lays a dark red strip with one fixed sentence along the window's bottom edge, its box sized from
 * the measured text, and returns before any drawing while the save status is a success.
 */
#include "render/save_notice.h"

#include <imgui.h>

#include <algorithm>

#include "render/fonts.h"

namespace render {

void draw_save_notice(ImDrawList& dl, const Fonts& fonts, int window_w, int window_h,
                      const engine::Status& saved) {
  if (saved.ok()) return;
  // The smaller ratio governs: a 1920 by 720 window gives unit 1 and 24-pixel text.
  const float unit = std::min(window_w / 1280.0f, window_h / 720.0f);
  const float pixels = 24 * unit;
  const char* text = "Progress could not be saved. The game keeps it and tries again.";
  ImFont* font = fonts.pick(pixels);
  const ImVec2 size = font ? font->CalcTextSizeA(pixels, 1e9f, 0, text) : ImVec2(0, pixels);
  const float pad = 10 * unit;
  const ImVec2 lo((window_w - size.x) / 2 - pad, window_h - size.y - 3 * pad);
  const ImVec2 hi((window_w + size.x) / 2 + pad, window_h - pad);
  dl.AddRectFilled(lo, hi, IM_COL32(150, 20, 20, 230), 6 * unit);
  dl.AddText(font, pixels, ImVec2(lo.x + pad, lo.y + pad), IM_COL32(255, 255, 255, 255), text);
}

}  // namespace render
