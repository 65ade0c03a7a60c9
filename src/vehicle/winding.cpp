#include "vehicle/winding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vehicle {
namespace {

using engine::Vec3;

float smoothstep01(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The share of the full swing at each sample: what the line's bend leaves of the tightest bend,
// taken at its least over a quarter-wave either side and then averaged over as much, so the swing
// eases in and out instead of kinking the road.
std::vector<float> swing_share(const Route& line, Winding w) {
  const float k = 2 * std::numbers::pi_v<float> / w.wavelength;
  const float full = w.amplitude * k * k;  // the swing's own curvature at its full amplitude
  std::vector<float> room;
  for (float s = 0; s < line.length(); s += line.spacing())
    room.push_back(
        std::clamp((1 / w.tightest - std::fabs(line.curvature_at(s))) / full, 0.0f, 1.0f));
  const auto n = static_cast<std::ptrdiff_t>(room.size());
  const auto reach = static_cast<std::ptrdiff_t>(w.wavelength * 0.25f / line.spacing());
  auto window = [&](std::ptrdiff_t i, auto&& fn) {
    for (std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, i - reach); j <= std::min(n - 1, i + reach);
         ++j)
      fn(static_cast<std::size_t>(j));
  };
  std::vector<float> least(room.size()), share(room.size());
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    float m = 1;
    window(i, [&](std::size_t j) { m = std::min(m, room[j]); });
    least[static_cast<std::size_t>(i)] = m;
  }
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    float sum = 0;
    int count = 0;
    window(i, [&](std::size_t j) {
      sum += least[j];
      ++count;
    });
    share[static_cast<std::size_t>(i)] = sum / static_cast<float>(count);
  }
  return share;
}

}  // namespace

std::vector<Vec3> wind(const Route& line, Winding w) {
  std::vector<Vec3> out;
  if (w.amplitude <= 0 || w.wavelength <= 0 || w.tightest <= 0) {
    for (const Vec3& p : line.points()) out.push_back({p.x, 0, p.z});
    return out;
  }
  const std::vector<float> share = swing_share(line, w);
  const float s0 = kWindingClear, s1 = line.length() - kWindingClear, ramp = w.wavelength * 0.5f;
  for (std::size_t i = 0; i < share.size(); ++i) {
    const float s = static_cast<float>(i) * line.spacing();
    const Vec3 p = line.point_at(s), d = line.direction_at(s);
    float off = 0;
    if (s > s0 && s < s1)
      off = w.amplitude * share[i] * smoothstep01((s - s0) / ramp) * smoothstep01((s1 - s) / ramp) *
            std::sin(2 * std::numbers::pi_v<float> * (s - s0) / w.wavelength);
    // Right of travel is (d.z, 0, -d.x).
    out.push_back({p.x + d.z * off, 0, p.z - d.x * off});
  }
  const Vec3 end = line.points().back();
  out.push_back({end.x, 0, end.z});
  // Evenly spaced again: the swing stretched the line.
  return Route(out, line.spacing()).points();
}

}  // namespace vehicle
