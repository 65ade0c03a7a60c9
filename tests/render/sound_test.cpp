// The window's sound: the engine note from the gearbox (pitch climbs through each gear and drops
// at every upshift, load makes it louder), the synthesiser playing it (at the pitch asked, silent
// at zero volume, a thud that dies away), the cargo's thuds (quiet while boxes ride along, one
// per strike, also after a fall off the bed, in the real truck on the real map), and the front
// end routing it all through the global volume and audio pause.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "adsdk/fake_host.h"
#include "app/screenshot.h"
#include "physics/level_harness.h"
#include "physics/rigid_body.h"
#include "physics/trigger_volume.h"
#include "render/cargo_thuds.h"
#include "render/engine_note.h"
#include "render/tone_audio.h"
#include "render/tone_synth.h"
#include "vehicle/drivetrain.h"
#include "vehicle/truck.h"

namespace {

using render::CargoSample;
using render::CargoThuds;
using render::engine_note;
using render::EngineNote;
using render::EngineReading;

vehicle::DrivetrainSpec five_gears() {
  return {};
}

TEST(EngineNote, PitchClimbsThroughEachGearAndDropsAtEveryUpshift) {
  // Full throttle from a standstill through the real gearbox, the truck's speed integrated from
  // its drive force.
  const vehicle::DrivetrainSpec spec = five_gears();
  vehicle::DrivetrainState state;
  const float mass = 9000, dt = 1.0f / 60;
  float v = 0, last_hz = 0;
  int last_gear = state.gear, drops = 0, rises = 0;
  for (int i = 0; i < 60 * 60 && state.gear < spec.gears; ++i) {
    const vehicle::DriveCommand c = vehicle::drivetrain_step(spec, state, {0, 1, 0}, v, dt);
    v += (c.drive_force - vehicle::resistance(6, mass, v)) / mass * dt;
    const EngineNote n = engine_note(
        spec, {.gear = state.gear, .speed = v, .throttle = 1, .shifting = state.shift_left > 0});
    if (state.gear != last_gear) {
      EXPECT_LT(n.hz, last_hz * 0.9f) << "no drop in pitch at the shift into gear " << state.gear;
      ++drops;
    } else if (i > 0) {
      rises += n.hz >= last_hz;
    }
    last_gear = state.gear;
    last_hz = n.hz;
  }
  EXPECT_EQ(drops, spec.gears - 1);
  EXPECT_GT(rises, 60) << "the pitch did not climb within the gears";
}

TEST(EngineNote, LoadComesFromThePedalThatDrivesAndNotDuringAShift) {
  const vehicle::DrivetrainSpec spec = five_gears();
  struct Case {
    const char* name;
    EngineReading r;
    float load;
  };
  for (const Case& c :
       {Case{"coasting", {.gear = 3, .speed = 10}, 0},
        Case{"half throttle", {.gear = 3, .speed = 10, .throttle = 0.5f}, 0.5f},
        Case{"full throttle", {.gear = 3, .speed = 10, .throttle = 1}, 1},
        Case{"shifting", {.gear = 3, .speed = 10, .throttle = 1, .shifting = true}, 0},
        Case{"backing up", {.gear = -1, .speed = -2, .throttle = 0, .brake = 0.8f}, 0.8f},
        Case{"braking forward", {.gear = 2, .speed = 5, .brake = 1}, 0}}) {
    const EngineNote n = engine_note(spec, c.r);
    EXPECT_FLOAT_EQ(n.load, c.load) << c.name;
  }
  const EngineNote coast = engine_note(spec, {.gear = 3, .speed = 10});
  const EngineNote pull = engine_note(spec, {.gear = 3, .speed = 10, .throttle = 1});
  EXPECT_GT(pull.gain, coast.gain);
  EXPECT_FLOAT_EQ(pull.hz, coast.hz) << "the engine's speed comes from the road, not the pedal";
  // At a standstill in gear the engine idles; the pedal revs it a little.
  EXPECT_FLOAT_EQ(engine_note(spec, {.gear = 1}).hz, render::kIdleHz);
  EXPECT_GT(engine_note(spec, {.gear = 1, .throttle = 1}).hz, render::kIdleHz);
  // Nonsense in, a sane note out.
  const EngineNote bad = engine_note(spec, {.gear = 2, .speed = NAN, .throttle = INFINITY});
  EXPECT_TRUE(std::isfinite(bad.hz) && std::isfinite(bad.gain));
  EXPECT_FLOAT_EQ(bad.hz, render::kIdleHz);
}

// The fundamental of `s`: the first lag whose autocorrelation is near the best one.
float pitch_of(const std::vector<float>& s, int rate) {
  const int lo = rate / 400, hi = rate / 25;
  std::vector<double> r(static_cast<std::size_t>(hi + 1), 0);
  double best = 0;
  for (int lag = lo; lag <= hi; ++lag) {
    double acc = 0;
    for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < s.size(); ++i)
      acc += s[i] * s[i + lag];
    r[static_cast<std::size_t>(lag)] = acc;
    best = std::max(best, acc);
  }
  for (int lag = lo + 1; lag < hi; ++lag)
    if (r[lag] >= 0.85 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
      return static_cast<float>(rate) / lag;
  return 0;
}

std::vector<float> pull(render::ToneSynth& synth, float seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * static_cast<float>(synth.rate())));
  synth.mix(out.data(), static_cast<int>(out.size()));
  return out;
}

double energy(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double e = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) e += s[i] * s[i];
  return e;
}

TEST(ToneSynth, TheHumSoundsAtTheEnginesPitchAndGlidesToANewOne) {
  render::ToneSynth synth(48000);
  for (const float hz : {60.0f, 120.0f}) {
    synth.set_engine({.rpm = 0.5f, .load = 0, .hz = hz, .gain = 0.6f}, 1.0f);
    pull(synth, 0.3f);  // the glide settles
    const float got = pitch_of(pull(synth, 0.2f), synth.rate());
    EXPECT_NEAR(got, hz, hz * 0.05f) << "asked for " << hz << " Hz";
  }
}

TEST(ToneSynth, ZeroLevelSilencesTheHumAndAThudDiesAway) {
  render::ToneSynth synth(48000);
  synth.set_engine({.rpm = 0.8f, .load = 1, .hz = 110, .gain = 1}, 0.0f);
  const std::vector<float> quiet = pull(synth, 0.25f);
  EXPECT_EQ(energy(quiet, 0, quiet.size()), 0.0);

  synth.thud(1.0f);
  EXPECT_EQ(synth.voices(), 1u);
  const std::vector<float> thud = pull(synth, 0.4f);
  const std::size_t ms = 48;
  EXPECT_GT(energy(thud, 0, 50 * ms), 1.0) << "the thud is not heard";
  EXPECT_LT(energy(thud, 200 * ms, 280 * ms), energy(thud, 0, 80 * ms) * 0.01)
      << "the thud does not die away";
  EXPECT_EQ(energy(thud, 290 * ms, 400 * ms), 0.0);
  EXPECT_EQ(synth.voices(), 0u);
  // A soft thud is softer.
  synth.thud(0.2f);
  EXPECT_LT(energy(pull(synth, 0.1f), 0, 50 * ms), energy(thud, 0, 50 * ms) * 0.1);
}

// One box riding on a truck; returns the thuds of each frame.
struct Ride {
  CargoThuds thuds;
  int heard = 0;
  std::vector<float> step(engine::Vec3 truck, engine::Vec3 box, bool on_bed = true,
                          float dt = 1.0f / 60) {
    auto got = thuds.update(truck, {{1, box, on_bed}}, dt);
    heard += static_cast<int>(got.size());
    return got;
  }
};

TEST(CargoThuds, QuietWhileTheBoxMovesWithTheTruck) {
  Ride r;
  // Away, hard braking, a bump that lifts truck and box together: no strike.
  for (int i = 0; i < 120; ++i) r.step({0, 0, i * 0.1f}, {0, 0, i * 0.1f});
  for (int i = 0; i < 30; ++i) r.step({0, 0, 12 - i * 0.4f}, {0, 0, 12 - i * 0.4f});
  r.step({0, 2.5f, 0}, {0, 2.5f, 0});
  r.step({0, -1.5f, 0}, {0, -1.5f, 0});
  // Sliding along the bed, slowly gaining.
  for (int i = 0; i < 30; ++i) r.step({0, 0, 5}, {0, 0, 5 + i * 0.05f});
  EXPECT_EQ(r.heard, 0);
}

TEST(CargoThuds, OneThudPerStrikeLouderForHarderOnes) {
  Ride r;
  r.step({0, 0, 5}, {0, 0, 6.8f});
  // The slide ends against the bed's front wall.
  const auto strike = r.step({0, 0, 5}, {0, 0, 5});
  ASSERT_EQ(strike.size(), 1u);
  EXPECT_NEAR(strike[0], 1.8f / CargoThuds::kLoudest, 1e-4);
  // It rattles back and forth against the wall for a few frames: still one impact.
  r.step({0, 0, 5}, {0, 0, 6.5f});
  r.step({0, 0, 5}, {0, 0, 5});
  EXPECT_EQ(r.heard, 1);
  for (int i = 0; i < 12; ++i) r.step({0, 0, 5}, {0, 0, 5});
  // A second, harder strike later is a second, louder thud: the truck brakes hard, the box
  // slides ever faster down the bed and hits the wall.
  for (int i = 1; i <= 15; ++i) r.step({0, 0, 5}, {0, 0, 5 + i * 0.33f});
  EXPECT_EQ(r.heard, 1);
  const auto hard = r.step({0, 0, 5}, {0, 0, 5});
  ASSERT_EQ(hard.size(), 1u);
  EXPECT_GT(hard[0], strike[0]);
  EXPECT_EQ(r.heard, 2);
}

TEST(CargoThuds, ABoxFallingOffThudsWhenItLandsNotWhenItLeaves) {
  Ride r;
  for (int i = 0; i < 10; ++i) r.step({0, 0, 8}, {0, 0, 8});
  // Off the bed: the same world velocity, measured now against the ground instead of the truck.
  r.step({0, 0, 8}, {1, 0, 8}, false);
  float vy = 0;
  for (int i = 0; i < 25; ++i) r.step({0, 0, 8}, {1, vy -= 9.81f / 60, 7.5f}, false);
  EXPECT_EQ(r.heard, 0) << "a thud before the box reached the ground";
  const auto land = r.step({0, 0, 8}, {0.8f, 0, 7.0f}, false);
  EXPECT_EQ(land.size(), 1u);
}

TEST(CargoThuds, NothingWhilePausedOrAcrossAStall) {
  Ride r;
  r.step({0, 0, 5}, {0, 0, 7});
  EXPECT_TRUE(r.step({0, 0, 5}, {0, 0, 5}, true, 0).empty());
  // A third of a second in one frame: the change is many steps' worth, not one strike.
  EXPECT_TRUE(r.step({0, 0, 5}, {0, 0, 5}, true, 1.0f / 3).empty());
  EXPECT_EQ(r.heard, 0);
}

// The driven truck's own boxes on the map's level 1, sampled as the front end samples them.
class TruckCargo : public ::testing::Test {
 protected:
  physics_test::LevelHarness level{0, 0};
  CargoThuds thuds;
  int heard_on_bed = 0, heard_off_bed = 0;

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      level.frames(1);
      std::vector<CargoSample> boxes;
      for (physics::RigidBody* b : level.truck().cargo)
        boxes.push_back({reinterpret_cast<std::uintptr_t>(b), b->linear_velocity(),
                         level.truck().cargo_volume->contains(*b)});
      const bool all_on =
          std::all_of(boxes.begin(), boxes.end(), [](const CargoSample& s) { return s.on_bed; });
      const auto got = thuds.update(level.truck().chassis->linear_velocity(), boxes, 1.0f / 60);
      (all_on ? heard_on_bed : heard_off_bed) += static_cast<int>(got.size());
    }
  }
};

TEST_F(TruckCargo, SettledCargoIsSilentAndABoxDroppedOnTheLoadThuds) {
  frames(180);  // the load settles
  heard_on_bed = 0;
  frames(180);
  EXPECT_EQ(heard_on_bed, 0) << "cargo at rest makes noise";
  // Lifted a metre and a half above where it sat, at rest, and let go: it lands on the load.
  physics::RigidBody* box = level.truck().cargo[0];
  const engine::Vec3 at = box->object_position();
  box->teleport({at.x, at.y + 1.5f, at.z}, box->object_rotation());
  frames(90);
  // The box and what it lands on both strike; a bounce may add one.
  EXPECT_GE(heard_on_bed, 1);
  EXPECT_LE(heard_on_bed, 4);
}

TEST_F(TruckCargo, ABoxOffTheBedThudsOnTheGround) {
  frames(180);
  const int on_bed = level.boxes_on_bed();
  heard_on_bed = heard_off_bed = 0;
  // Put down at rest beside the truck, a metre and a half up: it falls to the ground.
  physics::RigidBody* box = level.truck().cargo.back();
  const engine::Vec3 at = box->object_position();
  const engine::Vec3 right = level.truck().object->transform().right();
  box->teleport({at.x + right.x * 3, at.y + 0.5f, at.z + right.z * 3}, box->object_rotation());
  frames(120);
  ASSERT_LT(level.boxes_on_bed(), on_bed) << "the box is still on the bed";
  EXPECT_GE(heard_off_bed, 1) << "no thud when the box hit the ground";
  EXPECT_LE(heard_off_bed, 2);
}

// The front end in a level: the hum's level is the global volume, and nothing while the audio is
// paused, the volume is 0 or the application is paused. SDL's dummy audio driver stands in for a
// sound card; with no driver at all the window still opens, silent.
class FrontSound : public ::testing::Test {
 protected:
  std::unique_ptr<app::ShotSession> session(bool sound) {
    render::FrontendOptions front;
    front.offscreen = true;
    front.sound = sound;
    auto created = app::ShotSession::create({}, front);
    EXPECT_TRUE(created.ok()) << created.message();
    if (!created) return nullptr;
    std::unique_ptr<app::ShotSession> s = std::move(created).value();
    const engine::Status staged = s->stage("gameplay:1");
    EXPECT_TRUE(staged.ok()) << staged.message();
    return s;
  }
};

TEST_F(FrontSound, TheHumFollowsTheGlobalVolumeAndPauses) {
  auto s = session(true);
  ASSERT_NE(s, nullptr);
  const render::ToneAudio* audio = s->front().audio();
  ASSERT_NE(audio, nullptr) << "no dummy sound device";
  engine::Engine& e = s->program().engine();
  struct Case {
    const char* name;
    float volume;
    bool audio_paused, app_paused;
    float level;
  };
  for (const Case& c :
       {Case{"playing", 1, false, false, 1}, Case{"half volume", 0.5f, false, false, 0.5f},
        Case{"muted", 0, false, false, 0}, Case{"sound off", 1, true, false, 0},
        Case{"in the background", 1, false, true, 0}}) {
    e.audio().set_volume(c.volume);
    e.audio().set_paused(c.audio_paused);
    e.set_paused(c.app_paused);
    s->shoot(2);
    EXPECT_FLOAT_EQ(audio->engine_level(), c.level) << c.name;
  }
}

TEST_F(FrontSound, NoSoundDeviceIsNotAnError) {
  const char* was = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = was ? was : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto s = session(true);
  if (saved.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->front().audio(), nullptr);
  s->shoot(2);
}

}  // namespace
