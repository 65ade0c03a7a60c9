#include "render/cargo_thuds.h"

#include <algorithm>
#include <cmath>

namespace render {

std::vector<float> CargoThuds::update(const engine::Vec3& truck_velocity,
                                      const std::vector<CargoSample>& boxes, float dt) {
  std::vector<float> thuds;
  if (!(dt > 0)) return thuds;  // paused: nothing moved
  const bool judged = dt <= kLongestFrame;
  for (auto& [id, t] : boxes_) t.seen = false;
  for (const CargoSample& b : boxes) {
    const engine::Vec3 v = b.on_bed ? b.velocity - truck_velocity : b.velocity;
    auto [it, fresh] = boxes_.try_emplace(b.id);
    Track& t = it->second;
    t.seen = true;
    // A new box, or one that just left the bed (its velocity now measured another way), starts
    // from here.
    if (!fresh && judged && t.on_bed == b.on_bed) {
      t.quiet = std::max(0.0f, t.quiet - dt);
      const engine::Vec3 d = v - t.velocity;
      const float change = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      if (std::isfinite(change) && change >= kThreshold && t.quiet <= 0) {
        thuds.push_back(std::clamp(change / kLoudest, 0.15f, 1.0f));
        t.quiet = kQuietSeconds;
      }
    }
    t.velocity = v;
    t.on_bed = b.on_bed;
  }
  std::erase_if(boxes_, [](const auto& e) { return !e.second.seen; });
  return thuds;
}

}  // namespace render
