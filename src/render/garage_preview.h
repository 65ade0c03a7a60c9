#pragma once
// The garage's truck in 3D: where the garage shows the picture of the selected truck (its
// "Truck1" to "Truck9" images), that truck's model turns slowly in the picture's place. It is
// painted in the UI's order, over the picture and under whatever the UI puts above it.
#include <optional>
#include <vector>

#include "render/canvas_layout.h"
#include "render/fonts.h"
#include "render/ui_painter.h"

struct ImDrawList;
struct ImDrawCmd;

namespace render {

class WorldRenderer;

struct PreviewSpot {
  std::size_t item = 0;  // the picture's place in the draw order
  int truck = 0;         // index in the truck table
};

// The selected truck's picture, when the garage shows one.
std::optional<PreviewSpot> find_garage_preview(const std::vector<UiItem>& items);

inline constexpr float kPreviewTurnRate = 24.0f;  // degrees a second

class GaragePreview {
 public:
  explicit GaragePreview(WorldRenderer& renderer) : renderer_(renderer) {}

  // Paints `items` as paint_ui does, with the garage's truck in its picture's place.
  void paint(ImDrawList& dl, const Fonts& fonts, const std::vector<UiItem>& items,
             const CanvasView& view, const UiPaintState& state, float real_seconds);
  // The truck shown by the last paint, if any.
  std::optional<int> showing() const { return showing_; }

 private:
  static void draw_callback(const ImDrawList* list, const ImDrawCmd* cmd);

  WorldRenderer& renderer_;
  float turn_ = 200.0f;  // starts three-quarters on, the cab towards the viewer
  std::optional<int> showing_;
  PixelRect rect_;
  int window_w_ = 0, window_h_ = 0;
};

}  // namespace render
