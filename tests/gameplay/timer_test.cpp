// The countdown, its time-out sequence and the pause menu, through the real gameplay scene.
#include "gameplay/timer.h"

#include "engine/audio.h"
#include "engine/ui.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

// Drives the real gameplay scene frame by frame and checks the countdown, the timed steps that
// follow it, and what pausing, resuming, retrying and leaving do to speed, volume and ad requests.
// Each test loads a level first, because timer() needs a live scene, then advances time and reads
// the panels, the label or the ad log. Game time follows the time scale, so the same real seconds
// move the countdown far less while paused.
class TimerScene : public GameplayScene {
 protected:
  // Looks the component up on each call instead of keeping it, because retry() replaces the scene
  // and a stored pointer would refer to the old one. The result is dereferenced, so a scene with a
  // Timer must be loaded first.
  Timer& timer() { return *find<Timer>(); }
  const std::string& text() { return timer().countdownTextt->text; }
  // Takes an index noted before an action, so requests made while the level loaded or played drop
  // out. The log must not be cleared in between, or the index no longer fits.
  std::vector<std::string> calls_since(std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < ad_calls().size(); ++i) out.push_back(ad_calls()[i].what);
    return out;
  }
};

TEST_F(TimerScene, LevelTenTimesOutOnItsSchedule) {
  load(10);
  frames(1);
  EXPECT_EQ(text(), "0:45");
  // The 45th decrement lands in the frame at 45 s, after that frame's label update.
  frames(2699);
  EXPECT_EQ(timer().timeLeft, 0);
  EXPECT_EQ(text(), "0:1");
  EXPECT_FALSE(timer().textshow->active_self());
  frames(1);
  EXPECT_EQ(text(), "0:0");
  EXPECT_TRUE(timer().textshow->active_self());
  EXPECT_FALSE(timer().cube_drop->active_self());
  EXPECT_FALSE(timer().water->active_self());
  EXPECT_FALSE(timer().allLevels->active_self());
  // timeLeft reached 0 one frame earlier; the sequence begins only in this frame, so its waits are
  // measured from here and not from the 45 s mark.
  const engine::Ticks expired = e().time().game_now();

  // 59 frames plus 1 make the first one-second wait: nothing at 59/60 s, the panel at exactly 1 s.
  frames(59);
  EXPECT_FALSE(timer().failpanel->active_self());
  frames(1);
  EXPECT_TRUE(timer().failpanel->active_self());
  EXPECT_TRUE(timer().loading->active_self());
  ASSERT_EQ(ad_calls().size(), 1u);
  EXPECT_EQ(ad_calls()[0].what, kShowLargeBanner);
  EXPECT_EQ(ad_calls()[0].game_time, expired + kSecond);

  seconds(1);
  ASSERT_EQ(ad_calls().size(), 2u);
  EXPECT_EQ(ad_calls()[1].what, kShowInterstitial);
  EXPECT_EQ(ad_calls()[1].game_time, expired + 2 * kSecond);
  // Speed must still be full here: at 0.0001 the remaining one-second wait would take 10,000 real
  // seconds.
  EXPECT_FLOAT_EQ(e().time().time_scale(), 1.0f);
  EXPECT_FLOAT_EQ(e().audio().volume(), 1.0f);

  frames(59);
  EXPECT_TRUE(timer().loading->active_self());
  frames(1);
  EXPECT_FALSE(timer().loading->active_self());
  EXPECT_FLOAT_EQ(e().time().time_scale(), 0.0001f);
  EXPECT_FLOAT_EQ(e().audio().volume(), 0.0f);

  // The countdown fired once: it stays at zero and asks for nothing more.
  seconds(30);
  EXPECT_EQ(timer().timeLeft, 0);
  EXPECT_EQ(ad_calls().size(), 2u);
}

TEST_F(TimerScene, PauseFreezesTheLabelAndResumeRestoresFullVolume) {
  // With a stored sound of 0, the volume of 1 after resume() shows that resume() does not go back
  // to the preference.
  prefs().set_float(keys::kSound, 0.0f);
  load(5);
  seconds(10);
  frames(1);
  // Level 5 starts at 50 s, so ten decrements give 40.
  EXPECT_EQ(text(), "0:40");
  const std::size_t before = ad_calls().size();
  timer().Puse();
  EXPECT_TRUE(timer().pausepanel->active_self());
  EXPECT_FLOAT_EQ(e().time().time_scale(), 0.0001f);
  EXPECT_FLOAT_EQ(e().audio().volume(), 0.0f);
  EXPECT_EQ(timer().click->plays(), 1);
  EXPECT_EQ(calls_since(before), (std::vector<std::string>{kShowInterstitial, kShowLargeBanner}));

  // Ten real minutes are 0.06 s of game time.
  seconds(600);
  EXPECT_EQ(text(), "0:40");
  EXPECT_EQ(timer().timeLeft, 40);

  timer().resume();
  EXPECT_FALSE(timer().pausepanel->active_self());
  EXPECT_FLOAT_EQ(e().time().time_scale(), 1.0f);
  EXPECT_FLOAT_EQ(e().audio().volume(), 1.0f);
  EXPECT_EQ(timer().click->plays(), 2);
  EXPECT_EQ(calls_since(before).back(), kHideLargeBanner);
  // The countdown stood at 10 s plus one frame, and the pause added 0.06 s, so this second crosses
  // the 11 s mark once: 40 becomes 39.
  seconds(1);
  EXPECT_EQ(timer().timeLeft, 39);
}

TEST_F(TimerScene, RetryReloadsTheGameplaySceneAtFullVolume) {
  load(3);
  seconds(5);
  timer().Puse();
  const std::size_t before = ad_calls().size();
  timer().retry();
  EXPECT_EQ(e().active_scene_name(), "gameplay");
  EXPECT_EQ(calls_since(before), std::vector<std::string>{kHideLargeBanner});
  // The new scene starts over: full speed, full volume, a fresh countdown.
  EXPECT_FLOAT_EQ(e().time().time_scale(), 1.0f);
  EXPECT_FLOAT_EQ(e().audio().volume(), 1.0f);
  EXPECT_EQ(timer().timeLeft, 60);
  EXPECT_FALSE(timer().pausepanel->active_self());
}

TEST_F(TimerScene, RetryButtonBetweenFramesClicksThenReloads) {
  load(3);
  frames(1);
  // Between frames the load happens at once and ends the pressed button's scene with it.
  engine::GameObject* failpanel = timer().failpanel;
  // Opened by hand to spare the test a full countdown. After the press, failpanel and restart
  // belong to the ended scene, so the later checks ask timer() again.
  failpanel->set_active(true);
  auto* restart = failpanel->find("RestartButton")->get_component<engine::Button>();
  ASSERT_TRUE(restart->press());
  EXPECT_EQ(sounds(), std::vector<std::string>{"click"});
  EXPECT_EQ(e().active_scene_name(), "gameplay");
  EXPECT_FALSE(timer().failpanel->active_self());
  EXPECT_EQ(timer().timeLeft, 60);
}

TEST_F(TimerScene, HomeLoadsTheUiSceneAtFullSpeedAndVolume) {
  load(3);
  seconds(2);
  timer().Puse();
  const std::size_t before = ad_calls().size();
  timer().home();
  EXPECT_EQ(e().active_scene_name(), "ui");
  // Paused at volume 0, the Puse click was silent; home's click sounds at full volume.
  EXPECT_EQ(sounds(), std::vector<std::string>{"click"});
  EXPECT_FLOAT_EQ(e().time().time_scale(), 1.0f);
  EXPECT_FLOAT_EQ(e().audio().volume(), 1.0f);
  EXPECT_EQ(calls_since(before), std::vector<std::string>{kHideLargeBanner});
}

TEST_F(TimerScene, PauseDuringTheTimeOutStretchesItsWaits) {
  load(10);
  // The time-out began just after 45 s, so its first wait is about half done. The 60 paused
  // seconds add only 0.006 s of game time; the second after resume() then completes the wait.
  seconds(45.5);
  ASSERT_TRUE(timer().textshow->active_self());
  timer().Puse();
  seconds(60);
  EXPECT_FALSE(timer().failpanel->active_self());
  timer().resume();
  seconds(1);
  EXPECT_TRUE(timer().failpanel->active_self());
}

TEST_F(TimerScene, MoreGamesOpensTheConfiguredPage) {
  std::vector<std::string> opened;
  e().app().set_url_opener([&opened](const std::string& url) { opened.push_back(url); });
  load(0);
  timer().Puse();
  auto* link = timer().pausepanel->find("MoreGamesButton")->get_component<engine::Button>();
  ASSERT_TRUE(link->press());
  EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com/cargo-truck/more-games"});
}

}  // namespace
}  // namespace gameplay_test
