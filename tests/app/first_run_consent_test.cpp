// `play` on a fresh store meets the consent form; a store that has seen the menu, or the setting
// switched off, does not. The real program and simulator, stepped headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/play.h"
#include "app/program.h"
#include "state/keys.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The shipped settings with the first-run switch set to `on`.
std::string config_with_switch(bool on) {
  std::ifstream in(Program::default_config_path());
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  const std::string key = "consent_required_on_first_play = true";
  const auto at = s.find(key);
  EXPECT_NE(at, std::string::npos) << "the shipped settings lost the switch";
  if (at != std::string::npos && !on)
    s.replace(at, key.size(), "consent_required_on_first_play = false");
  const fs::path path = fs::temp_directory_path() /
                        (std::string("first_run_consent.") + (on ? "on" : "off") + ".toml");
  std::ofstream(path) << s;
  return path.string();
}

// Boots and runs `seconds` of frames; whether the consent form came on screen meanwhile.
bool consent_shown(Program& p, double seconds) {
  p.boot();
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    p.engine().step(engine::kFrameTicks);
    if (p.sdk().onscreen() == adsdk::Onscreen::kConsent) return true;
  }
  return false;
}

TEST(FirstRunConsent, OnlyAFreshStoreWithTheSwitchOnMeetsTheForm) {
  struct Case {
    const char* name;
    bool switch_on;
    bool menu_seen;  // "First" stored: the menu has started on this store before
    bool asked;
  };
  for (const Case& c :
       {Case{"fresh store", true, false, true}, Case{"second run", true, true, false},
        Case{"switch off", false, false, false}}) {
    ProgramOptions o;
    o.config_path = config_with_switch(c.switch_on);
    auto created = Program::create(o);
    ASSERT_TRUE(created.ok()) << created.message();
    std::unique_ptr<Program> p = std::move(created).value();
    if (c.menu_seen) p->engine().prefs().set_int(keys::kFirst, 1);
    EXPECT_EQ(ask_consent_on_first_run(*p), c.asked) << c.name;
    // The form comes about a second in (update, then load); the menu opens at 7.5 s.
    EXPECT_EQ(consent_shown(*p, 9), c.asked) << c.name;
    fs::remove(o.config_path);
  }
}

TEST(FirstRunConsent, TheRunnersProgramIsNotAsked) {
  // Without the call `play` makes, the shipped settings leave the simulator's default alone.
  auto p = Program::create({});
  ASSERT_TRUE(p.ok()) << p.message();
  EXPECT_FALSE(consent_shown(**p, 9));
}

}  // namespace
}  // namespace app
