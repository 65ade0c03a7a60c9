// The level setup and the countdown's start value, through the real gameplay scene.
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/ui.h"
#include "gameplay/gameplay.h"
#include "gameplay/timer.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

// The start expected for one level: where the player stands, which way it faces, and the countdown
// as a number and as the label writes it, without padding (70 s is "1:10", 60 s is "1:0").
struct LevelCase {
  std::int32_t level;
  engine::Vec3 position;
  engine::Vec3 rotation;  // world Euler angles as the engine reports them, each in [0, 360)
  std::int32_t seconds;
  std::string_view text;
};

// Levels 1 and 14 share a place and a heading and differ only in their time, 90 s against 100 s,
// so the position alone does not tell which level was set up.
constexpr LevelCase kLevels[] = {
    {0, {96, 21, 150}, {0, 53, 0}, 90, "1:30"},    {1, {124, 25, 231}, {0, 68, 0}, 90, "1:30"},
    {2, {465, 61, 171}, {0, 213, 0}, 70, "1:10"},  {3, {467, 59, 167}, {0, 28, 0}, 60, "1:0"},
    {4, {371, 59, 8}, {0, 276, 0}, 80, "1:20"},    {5, {57, 62, 197}, {0, 351, 0}, 50, "0:50"},
    {6, {189, 59, 413}, {0, 129, 0}, 60, "1:0"},   {7, {134, 45, 195}, {359, 104, 4}, 90, "1:30"},
    {8, {482, 19, 401}, {0, 319, 0}, 85, "1:25"},  {9, {78, 34, 14}, {0, 326, 0}, 90, "1:30"},
    {10, {198, 59, 402}, {0, 221, 0}, 45, "0:45"}, {11, {461, 59, 161}, {0, 321, 0}, 60, "1:0"},
    {12, {474, 57, 213}, {3, 358, 0}, 55, "0:55"}, {13, {63, 62, 178}, {359, 175, 0}, 80, "1:20"},
    {14, {124, 25, 231}, {0, 68, 0}, 100, "1:40"},
};

// Difference of two angles in degrees, folded into [0, 180].
float angle_gap(float a, float b) {
  // The 540 is 180 plus a full turn that keeps the dividend positive, since fmod takes its sign.
  // For 359.98 against 0 the sum is 899.98, fmod leaves 179.98, and the gap is 0.02 rather than
  // 359.98.
  return std::fabs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f);
}

// Compares axis by axis, so two different Euler triples for the same orientation count as unequal.
// With angles set, 359.98 and 0 are close; without it they are far apart.
void expect_near(const engine::Vec3& got, const engine::Vec3& want, float tol, bool angles) {
  const float gx = angles ? angle_gap(got.x, want.x) : std::fabs(got.x - want.x);
  const float gy = angles ? angle_gap(got.y, want.y) : std::fabs(got.y - want.y);
  const float gz = angles ? angle_gap(got.z, want.z) : std::fabs(got.z - want.z);
  EXPECT_LE(gx, tol);
  EXPECT_LE(gy, tol);
  EXPECT_LE(gz, tol);
}

std::vector<std::size_t> active_groups(const gameplay& g) {
  std::vector<std::size_t> on;
  for (std::size_t i = 0; i < g.Level.size(); ++i)
    if (g.Level[i]->active_self()) on.push_back(i);
  return on;
}

TEST_F(GameplayScene, EachLevelStartsAtItsPlaceAndHeadingWithItsTimeLimit) {
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    load(c.level);
    gameplay* g = find<gameplay>();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Level.size(), 15u);
    EXPECT_EQ(active_groups(*g), std::vector<std::size_t>{static_cast<std::size_t>(c.level)});
    expect_near(g->player->transform().position(), c.position, 0.001f, false);
    expect_near(g->player->transform().euler_angles(), c.rotation, 0.05f, true);
    Timer* t = find<Timer>();
    EXPECT_EQ(t->timeLeft, c.seconds);
    // The start value is there as soon as the scene loads, but the label is read after a frame.
    // One frame is too short to take a second off, so the text still shows the full limit.
    frames(1);
    EXPECT_EQ(t->countdownTextt->text, c.text);
  }
}

TEST_F(GameplayScene, AbsentLevelNumberSetsUpTheFirstLevel) {
  load_as_saved();
  EXPECT_EQ(active_groups(*find<gameplay>()), std::vector<std::size_t>{0});
  EXPECT_EQ(find<Timer>()->timeLeft, 90);
}

TEST_F(GameplayScene, CarComesOnThreeTenthsOfASecondAfterTheStart) {
  load(4);
  gameplay* g = find<gameplay>();
  EXPECT_FALSE(g->car->active_self());
  // At 60 frames a second 0.3 s is 18 frames, so the car is still off after 17 and on after one
  // more.
  frames(17);
  EXPECT_FALSE(g->car->active_self());
  frames(1);
  EXPECT_TRUE(g->car->active_self());
}

TEST_F(GameplayScene, LevelOutsideTheTablePlacesNothingAndKeepsTheDefaultCountdown) {
  // The table has 15 levels, so 15 and -1 are the nearest values outside it; the two extremes
  // catch arithmetic on the index that would overflow.
  for (std::int32_t bad : {15, -1, std::numeric_limits<std::int32_t>::max(),
                           std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE("level_number " + std::to_string(bad));
    load(bad);
    gameplay* g = find<gameplay>();
    EXPECT_TRUE(active_groups(*g).empty());
    // The default countdown of 90 s equals the limit of level 0, so the untouched origin and the
    // empty group list are what show that no level was set up.
    EXPECT_EQ(g->player->transform().position(), engine::Vec3(0, 0, 0));
    expect_near(g->player->transform().euler_angles(), {0, 0, 0}, 0.001f, true);
    Timer* t = find<Timer>();
    frames(18);
    EXPECT_EQ(t->countdownTextt->text, "1:30");
    EXPECT_TRUE(g->car->active_self());
    // This makes 78 frames, or 1.3 s, since the load, so exactly one second has gone from the 90.
    seconds(1);
    EXPECT_EQ(t->timeLeft, 89);
  }
}

}  // namespace
}  // namespace gameplay_test
