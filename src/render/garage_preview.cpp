/*
 * Paints the UI in one pass, or in two with a turning truck model between them when the garage
 * shows a truck's picture. The paint step finds the picture, advances the angle, stores what to
 * draw, and queues a callback that draws the model later, when the draw list is rendered. The
 * object must therefore outlive that rendering, and another paint before it would change what the
 * callback draws.
 */
#include "render/garage_preview.h"

#include <imgui.h>

#include <cmath>
#include <string_view>

#include "engine/game_object.h"
#include "render/world_renderer.h"
#include "vehicle/truck_spec.h"

namespace render {
namespace {

constexpr std::string_view kPanel = "GaragePanel";
constexpr std::string_view kPicture = "Truck";

// The truck index a picture's name gives ("Truck1" is the first), or -1.
int truck_of(const engine::GameObject& o) {
  // The name must be exactly six characters: "Truck1" gives 0, while "Truck0", "Truck" and
  // "Truck10" give -1.
  const std::string_view n = o.name();
  if (n.size() != kPicture.size() + 1 || n.substr(0, kPicture.size()) != kPicture) return -1;
  const int d = n.back() - '1';
  return d >= 0 && d < vehicle::kTruckCount ? d : -1;
}

bool in_garage(const engine::GameObject& o) {
  // The walk starts at the parent, so the panel may be at any height above the picture.
  for (const engine::GameObject* p = o.parent(); p; p = p->parent())
    if (p->name() == kPanel) return true;
  return false;
}

}  // namespace

std::optional<PreviewSpot> find_garage_preview(const std::vector<UiItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!dynamic_cast<const engine::Image*>(items[i].widget)) continue;
    const engine::GameObject& o = items[i].widget->game_object();
    const int truck = truck_of(o);
    if (truck >= 0 && in_garage(o)) return PreviewSpot{i, truck};
  }
  return std::nullopt;
}

void GaragePreview::paint(ImDrawList& dl, const Fonts& fonts, const std::vector<UiItem>& items,
                          const CanvasView& view, const UiPaintState& state, float real_seconds) {
  const std::optional<PreviewSpot> spot = find_garage_preview(items);
  if (!spot) {
    showing_.reset();
    paint_ui(dl, fonts, items, view, state);
    return;
  }
  turn_ = std::fmod(turn_ + kPreviewTurnRate * real_seconds, 360.0f);
  showing_ = spot->truck;
  rect_ = items[spot->item].rect;
  window_w_ = view.window_w();
  window_h_ = view.window_h();
  // The picture itself goes in the first half: with item 3 of 10, items 0 to 3 lie under the model
  // and 4 to 9 over it.
  const auto split = items.begin() + static_cast<std::ptrdiff_t>(spot->item) + 1;
  paint_ui(dl, fonts, std::vector<UiItem>(items.begin(), split), view, state);
  // The model is drawn when the UI's draw list is, in its place among the UI's layers; the UI's
  // own state is set again after it.
  dl.AddCallback(&GaragePreview::draw_callback, this);
  dl.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
  paint_ui(dl, fonts, std::vector<UiItem>(split, items.end()), view, state);
}

void GaragePreview::draw_callback(const ImDrawList*, const ImDrawCmd* cmd) {
  auto* self = static_cast<GaragePreview*>(cmd->UserCallbackData);
  if (!self->showing_) return;
  self->renderer_.draw_truck_preview(*self->showing_, self->rect_, self->window_w_, self->window_h_,
                                     self->turn_);
}

}  // namespace render
