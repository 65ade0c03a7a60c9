// Built only with the front end.
#ifdef TG_HAVE_RENDER
#include "app/screenshot.h"

#include <charconv>
#include <cstdio>

#include "adsdk/ad_format.h"
#include "app/demo_drivers.h"
#include "app/object_naming.h"
#include "app/scenario_session.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "gameplay/truck_driver.h"
#include "scenes/world_map_cache.h"
#include "state/keys.h"

namespace app {
namespace {

// Each screen is a scenario run on the session's program, after the screen it builds on. The
// player's way there goes through the controllers' own operations, as a press would reach them;
// a full-screen ad met on the way to a scene is closed as a player would close it.
struct Screen {
  std::string_view name;
  std::string_view base;  // a screen run first, or empty
  std::string_view script;
};

constexpr Screen kScreens[] = {
    {"boot", "", "boot\nwait 1\n"},
    {"consent", "", "consent required\nboot\nuntil onscreen consent 10\n"},
    {"menu", "", "boot\nuntil scene 1 30 closeads\nwait 2\n"},
    {"settings", "menu", "call MianMenu.OpenSetting_4m_Main\nwait 0.5\n"},
    {"profile", "menu", "call MianMenu.OpenProfile_4m_Main\nwait 0.5\n"},
    {"shop", "menu", "call MianMenu.OpenShopPannel_4m_Main\nwait 0.5\n"},
    {"exit", "menu", "call MianMenu.OpenExit_4m_Main\nwait 0.5\n"},
    {"levels", "menu", "call MianMenu.OpenLevel_4m_Main\nwait 0.5\n"},
    // The garage as a level press opens it, with its Play button.
    {"garage", "levels", "call MianMenu.Select_Level 0\nwait 0.5\n"},
    {"loading", "menu", "call MianMenu.Select_Level 0\ncall MianMenu.PlayGame\nwait 0.5\n"},
    {"rewarded", "menu", "call AdmobAdsManager.ShowRewardedVideo\nuntil onscreen rewarded 10\n"},
    {"rewardedinterstitial", "menu",
     "call AdmobAdsManager.LoadRewardedInterstitial\nwait 1\n"
     "call AdmobAdsManager.ShowRewardedInterstitialAd\nuntil onscreen rewardedinterstitial 10\n"},
    // The ad of the start was used up; the first return loads the next, the second shows it.
    {"appopen", "menu",
     "app pause\nwait 1\napp resume\nwait 2\napp pause\nwait 1\napp resume\n"
     "until onscreen appopen 10\n"},
    {"interstitial", "gameplay:1",
     "call AdmobAdsManager.ShowInterstitial\nuntil onscreen interstitial 10\n"},
    {"pause", "gameplay:1",
     "call Timer.Puse\nwait 0.5\nexpect onscreen interstitial\nad close\nwait 0.5\n"},
    {"fail", "gameplay:1",
     "set Timer.timeLeft 1\nuntil onscreen interstitial 10\nad close\nwait 1.5\n"},
    // The panel's loading overlay goes a second after the ad.
    {"complete", "gameplay:1",
     "contact enter Level_complete comp\nuntil onscreen interstitial 10\nad close\nwait 1.5\n"},
};

const Screen* find_screen(std::string_view name) {
  for (const Screen& s : kScreens)
    if (s.name == name) return &s;
  return nullptr;
}

// "gameplay" and "gameplay:N": level N in play, the truck on the ground; "driving:N": the same
// level a few seconds later, the autopilot at the wheel.
std::optional<int> level_of(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  int n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 ||
      n > keys::kLevelCountTotal)
    return std::nullopt;
  return n;
}

std::optional<int> gameplay_level(std::string_view name) {
  if (name == "gameplay") return 1;
  return level_of(name, "gameplay:");
}

// The player's way into level N: pick it, press Play, close the interstitial on the way.
std::string gameplay_script(int level) {
  return "call MianMenu.Select_Level " + std::to_string(level - 1) +
         "\ncall MianMenu.PlayGame\nuntil scene 2 30 closeads\nwait 2\n";
}

// Seconds the autopilot drives a "driving:N" screen, the last frames drawn so the camera settles.
constexpr double kDriveSeconds = 9;
constexpr int kDrawnFrames = 90;

engine::Error screen_error(std::string_view screen, const std::string& why) {
  return engine::make_error(engine::ErrorKind::kNotFound,
                            "screen " + std::string(screen) + ": " + why);
}

}  // namespace

engine::Status ShotSession::run_screen(std::string_view name) {
  if (const auto level = level_of(name, "driving:")) {
    if (engine::Status s = run_screen("gameplay:" + std::to_string(*level)); !s) return s;
    TruckDriver* seat = nullptr;
    for (engine::GameObject* root : program_->engine().roots())
      if (root->name() == "Player") seat = root->get_component<TruckDriver>();
    if (!seat) return screen_error(name, "no driver seat");
    seat->set_source(make_demo_driver(DemoDriver::kAutopilot,
                                      scenes::shared_world_map().route(*level - 1),
                                      program_->engine().prefs().get_int(keys::kCar)));
    run(kDriveSeconds - kDrawnFrames / 60.0);
    for (int i = 0; i < kDrawnFrames; ++i) front_->frame(engine::kFrameTicks);
    return {};
  }
  if (const auto level = gameplay_level(name)) {
    if (engine::Status s = run_screen("levels"); !s) return s;
    return script_->run_staged(gameplay_script(*level), "screen " + std::string(name));
  }
  const Screen* sc = find_screen(name);
  if (!sc) {
    std::string all;
    for (const std::string& n : screen_names()) all += (all.empty() ? "" : ", ") + n;
    return screen_error(name, "unknown (try one of: " + all + ")");
  }
  if (!sc->base.empty())
    if (engine::Status s = run_screen(sc->base); !s) return s;
  return script_->run_staged(std::string(sc->script), "screen " + std::string(name));
}

engine::Expected<std::unique_ptr<ShotSession>> ShotSession::create(
    const ProgramOptions& program, const render::FrontendOptions& front) {
  std::unique_ptr<ShotSession> s(new ShotSession());
  auto created = Program::create(program);
  if (!created) return created.error();
  s->program_ = std::move(created).value();
  auto window = render::Frontend::create(s->program_->engine(), s->program_->sdk(), front);
  if (!window) return window.error();
  s->front_ = std::move(window).value();
  RunnerOptions quiet;
  quiet.echo_log = false;
  quiet.summary = false;
  s->script_ = std::make_unique<ScenarioSession>("screen", quiet, *s->program_);
  return s;
}

ShotSession::~ShotSession() {
  // The window lets go of the engine's audio before the engine goes.
  front_.reset();
  script_.reset();
  program_.reset();
}

std::vector<std::string> ShotSession::screen_names() {
  std::vector<std::string> names;
  for (const Screen& s : kScreens) names.emplace_back(s.name);
  names.emplace_back("gameplay:N");
  names.emplace_back("driving:N");
  return names;
}

engine::Status ShotSession::stage(std::string_view screen) {
  return run_screen(screen);
}

void ShotSession::run(double seconds) {
  const long frames = static_cast<long>(seconds * 60.0 + 0.5);
  for (long i = 0; i < frames; ++i) program_->engine().step(engine::kFrameTicks);
}

render::FrameImage ShotSession::shoot(int frames) {
  render::FrameImage image;
  for (int i = 0; i < frames; ++i)
    front_->frame(engine::kFrameTicks, i + 1 == frames ? &image : nullptr);
  return image;
}

bool parse_window_size(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto side = [](std::string_view digits, int& out) {
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc() && end == digits.data() + digits.size() && out >= 160 && out <= 7680;
  };
  int w = 0, h = 0;
  if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

int run_screenshot(const ScreenshotOptions& options) {
  struct FileLog {
    int id = 0;
    ~FileLog() {
      if (id) engine::Log::remove_sink(id);
    }
  } file_log;
  if (!options.log_path.empty())
    file_log.id = engine::Log::add_sink(std::make_shared<engine::FileSink>(options.log_path));
  render::FrontendOptions front;
  front.offscreen = true;
  front.sound = false;
  front.width = options.width;
  front.height = options.height;
  front.inspector = options.inspector;
  auto created = ShotSession::create(options.program, front);
  if (!created) {
    std::fprintf(stderr, "truckgame: %s\n", created.message().c_str());
    return 1;
  }
  const std::unique_ptr<ShotSession> session = std::move(created).value();
  if (engine::Status staged = session->stage(options.screen); !staged) {
    std::fprintf(stderr, "truckgame: %s\n", staged.message().c_str());
    return 1;
  }
  // A few drawn frames: the camera settles and an ad on screen reports its impression.
  const render::FrameImage image = session->shoot(3);
  if (engine::Status written = render::write_png(image, options.out); !written) {
    std::fprintf(stderr, "truckgame: %s\n", written.message().c_str());
    return 1;
  }
  std::printf("truckgame: %s (%dx%d) written to %s\n", options.screen.c_str(), image.width,
              image.height, options.out.c_str());
  if (options.list_controls) {
    const render::CanvasView view = session->front().view();
    for (const render::UiItem& item : render::collect_ui(session->program().engine(), view)) {
      auto* b = dynamic_cast<engine::Button*>(item.widget);
      if (!b) continue;
      const auto path = path_of(session->program().engine(), b->game_object());
      std::printf("control %s %.0f %.0f\n",
                  path ? path->c_str() : ("?" + b->game_object().name()).c_str(),
                  item.rect.x + item.rect.w / 2, item.rect.y + item.rect.h / 2);
    }
    const render::FullScreenLayout ad = render::full_screen_layout(
        adsdk::Onscreen::kInterstitial, view.window_w(), view.window_h());
    std::printf("control ad.close %.0f %.0f\n", ad.close.x + ad.close.w / 2,
                ad.close.y + ad.close.h / 2);
    const render::FullScreenLayout form =
        render::full_screen_layout(adsdk::Onscreen::kConsent, view.window_w(), view.window_h());
    std::printf("control consent.accept %.0f %.0f\n", form.accept.x + form.accept.w / 2,
                form.accept.y + form.accept.h / 2);
  }
  return 0;
}

}  // namespace app

#endif  // TG_HAVE_RENDER
