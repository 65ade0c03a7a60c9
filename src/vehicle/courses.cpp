#include "vehicle/courses.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace vehicle {
namespace {

using engine::Vec3;

// Road control points per level, each starting at the level's start.
constexpr MapPoint kPath0[] = {{96, 150},  {111, 160}, {130, 158}, {155, 146},
                               {185, 140}, {215, 143}, {240, 155}};
constexpr MapPoint kPath1[] = {{124, 231}, {140, 237}, {162, 241}, {188, 238}, {212, 232},
                               {238, 232}, {260, 242}, {275, 262}, {282, 290}, {280, 320}};
constexpr MapPoint kPath2[] = {{465, 171}, {458, 160}, {450, 146}, {440, 130},
                               {425, 115}, {405, 105}, {380, 100}, {355, 102},
                               {330, 110}, {308, 125}, {292, 145}};
constexpr MapPoint kPath3[] = {{467, 167}, {473, 179}, {476, 195},
                               {474, 213}, {473, 235}, {476, 258}};
constexpr MapPoint kPath4[] = {{371, 8},  {352, 10}, {334, 20}, {326, 40}, {334, 60}, {355, 70},
                               {382, 66}, {410, 58}, {438, 56}, {460, 68}, {468, 92}};
constexpr MapPoint kPath5[] = {{57, 197}, {54, 220}, {52, 245}, {56, 272},
                               {66, 298}, {82, 320}, {100, 334}};
constexpr MapPoint kPath6[] = {{189, 413}, {205, 400}, {228, 388}, {250, 372},
                               {262, 354}, {278, 346}, {292, 356}, {296, 378},
                               {286, 400}, {266, 418}, {242, 432}, {216, 440}};
constexpr MapPoint kPath7[] = {{134, 195}, {150, 191}, {172, 190}, {196, 193}, {220, 196},
                               {243, 190}, {262, 185}, {285, 178}, {310, 180}, {330, 186},
                               {350, 178}, {370, 165}, {388, 150}};
constexpr MapPoint kPath8[] = {{482, 401}, {468, 417}, {450, 435}, {425, 452},
                               {395, 465}, {362, 470}, {330, 462}, {305, 440}};
constexpr MapPoint kPath9[] = {{78, 14},   {66, 30},  {52, 48},  {48, 66},  {60, 78},  {85, 70},
                               {112, 56},  {140, 48}, {170, 50}, {200, 58}, {225, 72}, {240, 95},
                               {260, 100}, {282, 94}, {298, 78}, {300, 56}, {288, 38}, {268, 32}};
constexpr MapPoint kPath10[] = {{198, 402}, {185, 387}, {165, 370}, {140, 360}, {112, 362},
                                {85, 375},  {64, 396},  {54, 422},  {52, 446}};
constexpr MapPoint kPath11[] = {{461, 161}, {450, 175}, {436, 190}, {418, 200},
                                {398, 205}, {378, 212}, {360, 225}, {345, 245},
                                {340, 270}, {332, 292}, {336, 316}, {350, 336}};
constexpr MapPoint kPath12[] = {{474, 213}, {473, 235}, {476, 258}, {484, 280},
                                {486, 305}, {478, 325}, {460, 335}, {438, 332},
                                {418, 318}, {405, 298}, {402, 275}};
constexpr MapPoint kPath13[] = {{63, 178},  {62, 155},  {46, 141},  {30, 127},  {21, 110},
                                {26, 95},   {44, 91},   {64, 99},   {86, 103},  {104, 98},
                                {130, 100}, {155, 108}, {180, 112}, {205, 115}, {228, 119},
                                {250, 123}, {270, 127}};
constexpr MapPoint kPath14[] = {{124, 231}, {140, 237}, {162, 241}, {180, 252}, {198, 268},
                                {216, 284}, {234, 298}, {240, 318}, {226, 334}, {204, 338},
                                {182, 336}, {158, 336}, {134, 328}, {118, 310}, {106, 290},
                                {100, 262}, {92, 238},  {88, 214},  {96, 192}};

constexpr std::array<std::span<const MapPoint>, kLevelCount> kPaths{
    kPath0, kPath1, kPath2,  kPath3,  kPath4,  kPath5,  kPath6, kPath7,
    kPath8, kPath9, kPath10, kPath11, kPath12, kPath13, kPath14};

constexpr std::array<CourseDef, kLevelCount> kCourses = [] {
  std::array<CourseDef, kLevelCount> out{};
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = {kLevelStarts[i].position, kLevelStarts[i].euler, kLevelStarts[i].time_limit,
              kPaths[i]};
  return out;
}();

// How much each course winds (see winding.h): the early levels gently, the late ones more.
constexpr Winding kWindings[kLevelCount] = {
    {10, 80, 20}, {10, 80, 20}, {8, 80, 20},  {10, 70, 18}, {9, 80, 18},
    {10, 70, 16}, {9, 70, 16},  {11, 70, 16}, {12, 60, 16}, {11, 70, 16},
    {10, 60, 14}, {12, 60, 14}, {12, 55, 13}, {12, 55, 13}, {13, 50, 13},
};

// How far under its start's height a level's road lies. The three starts at the east plaza sit
// 2 m apart in height but only metres apart on the map: the highest one starts a little higher.
constexpr float kStartClearance = 0.25f;
constexpr float kClearance[kLevelCount] = {kStartClearance, kStartClearance, 1.6f,
                                           kStartClearance, kStartClearance, kStartClearance,
                                           kStartClearance, kStartClearance, kStartClearance,
                                           kStartClearance, kStartClearance, kStartClearance,
                                           kStartClearance, kStartClearance, kStartClearance};

// The landform's shape beyond the starts: plateaus west, north and east, the valley the first
// levels climb out of, the centre, and the basin of the lake.
constexpr physics::HeightAnchor kShape[] = {
    // west plateau, falling gently south
    {38, 200, 62},
    {40, 262, 62},
    {60, 312, 61},
    {36, 140, 61},
    {66, 118, 60},
    {58, 72, 55},
    // the valley of the first levels
    {112, 190, 21.5f},
    {150, 138, 24},
    {150, 262, 26},
    // north plateau
    {150, 425, 60},
    {240, 425, 58},
    {215, 365, 57},
    // east plateau and the south-east highland
    {440, 205, 58},
    {490, 255, 57},
    {422, 140, 57},
    {332, 42, 55},
    {425, 45, 57},
    // centre
    {300, 250, 40},
    {250, 160, 37},
    {305, 110, 45},
    {200, 60, 38},
    // the lake's basin and shore
    {360, 420, 5},
    {335, 440, 6},
    {392, 400, 6},
    {350, 392, 7},
    {432, 445, 18},
    {452, 362, 21},
    // the north shore, which the road round the lake keeps above the water
    {380, 478, 20},
    {340, 472, 19},
};

constexpr Lake kLake{360, 420, 52, 13};

// Starts closer than this to another start of a different height get no pad of their own: the
// plaza they share is shaped by their heights alone.
constexpr float kPadClearance = 30;
constexpr float kPadReach = 14;

// A road evens out the landform's ripples: its height is the landform's averaged over the stretch
// of road just driven (only what lies behind, so courses that share a start share their heights),
// easing in from the exact height of its start.
constexpr float kProfileWindow = 24;
constexpr float kStartEase = 18;
constexpr float kMaxRoadGrade = 0.07f;

void smooth_profile(std::vector<Vec3>& pts, float start_height) {
  std::vector<float> s(pts.size(), 0.0f);
  for (std::size_t i = 1; i < pts.size(); ++i)
    s[i] = s[i - 1] + std::hypot(pts[i].x - pts[i - 1].x, pts[i].z - pts[i - 1].z);
  std::vector<float> out(pts.size());
  std::size_t lo = 0, hi = 0;
  double sum = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (hi < pts.size() && s[hi] <= s[i]) sum += pts[hi++].y;
    while (s[lo] < s[i] - kProfileWindow) sum -= pts[lo++].y;
    out[i] = static_cast<float>(sum / static_cast<double>(hi - lo));
  }
  // Then no steeper than a loaded truck climbs comfortably: where the land is steeper the road
  // runs in a cutting or on an embankment. Limited from the start onwards, so two courses that
  // leave the same start share their road's heights for as long as they share its line.
  float h = start_height;
  pts[0].y = h;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const float ease = std::min(1.0f, s[i] / kStartEase);
    const float want = start_height + (out[i] - start_height) * ease;
    const float rise = kMaxRoadGrade * (s[i] - s[i - 1]);
    h += std::clamp(want - h, -rise, rise);
    pts[i].y = h;
  }
}

physics::Landform make_landform() {
  std::vector<physics::HeightAnchor> anchors;
  for (int k = 0; k < kLevelCount; ++k) {
    const CourseDef& c = kCourses[static_cast<std::size_t>(k)];
    const float h = c.start.y - kClearance[k];
    bool seen = false, crowded = false;
    for (int o = 0; o < kLevelCount; ++o) {
      const CourseDef& d = kCourses[static_cast<std::size_t>(o)];
      const float dist = std::hypot(d.start.x - c.start.x, d.start.z - c.start.z);
      if (o < k && dist == 0) seen = true;
      if (o != k && dist > 0 && dist < kPadClearance && std::fabs(d.start.y - c.start.y) > 0.5f)
        crowded = true;
    }
    if (seen) continue;
    anchors.push_back({c.start.x, c.start.z, h});
    if (crowded) continue;
    // A level pad: the ground stays at the start's height a little ahead and behind.
    const float hx = std::sin(c.start_euler.y * engine::kDegToRad),
                hz = std::cos(c.start_euler.y * engine::kDegToRad);
    for (float side : {-1.0f, 1.0f})
      anchors.push_back({c.start.x + side * kPadReach * hx, c.start.z + side * kPadReach * hz, h});
  }
  for (const auto& a : kShape) anchors.push_back(a);
  return physics::Landform(std::move(anchors));
}

}  // namespace

std::vector<Vec3> road_centre_line(int level) {
  // The control points at the landform's height: the smoothing spaces its knots in three
  // dimensions.
  const physics::Landform land = make_landform();
  std::vector<Vec3> cps;
  for (const MapPoint& p : course(level).path) cps.push_back({p.x, land.height(p.x, p.z), p.z});
  return wind(Route(cps), kWindings[static_cast<std::size_t>(level)]);
}

const CourseDef& course(int level) {
  assert(level >= 0 && level < kLevelCount && "levels are 0 to 14");
  return kCourses[static_cast<std::size_t>(level)];
}

WorldMap::WorldMap() : landform_(make_landform()), lake_(kLake) {
  physics::TerrainRecipe recipe;
  recipe.seed = kMapSeed;
  recipe.landform = &landform_;
  for (int k = 0; k < kLevelCount; ++k) {
    // Heights from the landform at every sample, not just the control points.
    std::vector<Vec3> dense = road_centre_line(k);
    for (Vec3& p : dense) p.y = landform_.height(p.x, p.z);
    smooth_profile(dense, course(k).start.y - kClearance[k]);
    routes_.emplace_back(std::span<const Vec3>(dense));
    recipe.roads.push_back({routes_.back().points(), kRoadHalfWidth});
  }
  terrain_ = std::make_shared<const physics::HeightGrid>(physics::generate_terrain(recipe));
}

FinishZone WorldMap::finish(int level) const {
  const Route& r = route(level);
  FinishZone f;
  const float s = std::max(0.0f, r.length() - f.half_extents.z);
  f.center = r.point_at(s) + Vec3{0, f.half_extents.y, 0};
  f.heading = r.heading_at(s);
  return f;
}

std::vector<std::pair<Vec3, float>> WorldMap::checkpoints(int level, float spacing) const {
  const Route& r = route(level);
  std::vector<std::pair<Vec3, float>> out;
  for (float s = 0; s < r.length() - spacing * 0.5f; s += spacing)
    out.emplace_back(r.point_at(s), r.heading_at(s));
  return out;
}

}  // namespace vehicle
