// Built only with the front end.
#ifdef TG_HAVE_RENDER
#include "app/screenshot.h"

#include <charconv>
#include <cstdio>
#include <functional>

#include "adsdk/ad_format.h"
#include "app/demo_drivers.h"
#include "app/object_naming.h"
#include "app/object_path.h"
#include "gameplay/truck_driver.h"
#include "scenes/world_map_cache.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "gameplay/truck_driver.h"
#include "scenes/world_map_cache.h"
#include "state/keys.h"

namespace app {
namespace {

enum class Op {
  kConsentRequired,  // before boot: the consent form will show
  kBoot,
  kSeconds,          // run `a` seconds
  kUntilScene,       // run until the active scene is build index `a`
  kUntilOnscreen,    // run until the full-screen layer holds `a`
  kCall,             // operation `a` with argument `b`
  kSet,              // field `a` to `b`
  kAppPause,
  kAppResume,
  kCloseAd,          // the player closes the full-screen ad
  kContact,          // a trigger contact on component `a`'s object with an object tagged `b`
};

struct Step {
  Op op;
  std::string_view a{};
  std::string_view b{};
};

struct Screen {
  std::string_view name;
  std::string_view base;  // a screen run first, or empty
  std::vector<Step> steps;
};

constexpr double kSceneTimeout = 30;
constexpr double kOnscreenTimeout = 10;

const std::vector<Screen>& screens() {
  static const std::vector<Screen> kScreens = {
      {"boot", "", {{Op::kBoot}, {Op::kSeconds, "1"}}},
      {"consent", "", {{Op::kConsentRequired}, {Op::kBoot}, {Op::kUntilOnscreen, "consent"}}},
      {"menu", "", {{Op::kBoot}, {Op::kUntilScene, "1"}, {Op::kSeconds, "2"}}},
      {"settings", "menu", {{Op::kCall, "MianMenu.OpenSetting_4m_Main"}, {Op::kSeconds, "0.5"}}},
      {"profile", "menu", {{Op::kCall, "MianMenu.OpenProfile_4m_Main"}, {Op::kSeconds, "0.5"}}},
      {"shop", "menu", {{Op::kCall, "MianMenu.OpenShopPannel_4m_Main"}, {Op::kSeconds, "0.5"}}},
      {"exit", "menu", {{Op::kCall, "MianMenu.OpenExit_4m_Main"}, {Op::kSeconds, "0.5"}}},
      {"levels", "menu", {{Op::kCall, "MianMenu.OpenLevel_4m_Main"}, {Op::kSeconds, "0.5"}}},
      // The garage as a level press opens it, with its Play button.
      {"garage", "levels", {{Op::kCall, "MianMenu.Select_Level", "0"}, {Op::kSeconds, "0.5"}}},
      {"loading", "menu", {{Op::kCall, "MianMenu.Select_Level", "0"}, {Op::kCall, "MianMenu.PlayGame"},
                           {Op::kSeconds, "0.5"}}},
      {"rewarded", "menu", {{Op::kCall, "AdmobAdsManager.ShowRewardedVideo"}, {Op::kUntilOnscreen, "rewarded"}}},
      {"rewardedinterstitial", "menu",
       {{Op::kCall, "AdmobAdsManager.LoadRewardedInterstitial"}, {Op::kSeconds, "1"},
        {Op::kCall, "AdmobAdsManager.ShowRewardedInterstitialAd"}, {Op::kUntilOnscreen, "rewardedinterstitial"}}},
      {"appopen", "menu",
       // The ad of the start was used up; the first return loads the next, the second shows it.
       {{Op::kAppPause}, {Op::kSeconds, "1"}, {Op::kAppResume}, {Op::kSeconds, "2"},
        {Op::kAppPause}, {Op::kSeconds, "1"}, {Op::kAppResume}, {Op::kUntilOnscreen, "appopen"}}},
      {"interstitial", "gameplay:1",
       {{Op::kCall, "AdmobAdsManager.ShowInterstitial"}, {Op::kUntilOnscreen, "interstitial"}}},
      {"pause", "gameplay:1",
       {{Op::kCall, "Timer.Puse"}, {Op::kSeconds, "0.5"}, {Op::kCloseAd}, {Op::kSeconds, "0.5"}}},
      {"fail", "gameplay:1",
       {{Op::kSet, "Timer.timeLeft", "1"}, {Op::kUntilOnscreen, "interstitial"}, {Op::kCloseAd},
        {Op::kSeconds, "1.5"}}},
      {"complete", "gameplay:1",
       // The panel's loading overlay goes a second after the ad.
       {{Op::kContact, "Level_complete", "comp"}, {Op::kUntilOnscreen, "interstitial"}, {Op::kCloseAd},
        {Op::kSeconds, "1.5"}}},
  };
  return kScreens;
}

const Screen* find_screen(std::string_view name) {
  for (const Screen& s : screens())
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
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > keys::kLevelCountTotal)
    return std::nullopt;
  return n;
}

std::optional<int> gameplay_level(std::string_view name) {
  if (name == "gameplay") return 1;
  return level_of(name, "gameplay:");
}

// Seconds the autopilot drives a "driving:N" screen, the last frames drawn so the camera settles.
constexpr double kDriveSeconds = 9;
constexpr int kDrawnFrames = 90;

}  // namespace

// Runs the steps of a screen against the session; each failure is a sentence for the user.
struct ShotSession::Stager {
  ShotSession& s;
  std::string screen;

  engine::Engine& engine() { return s.program_->engine(); }

  bool fail(std::string* error, const std::string& why) {
    *error = "screen " + screen + ": " + why;
    return false;
  }

  // With `close_ads`, a full-screen ad that shows up meanwhile is closed after a second on screen,
  // as a player on the way to the screen would close it (the app-open ad at start, for one).
  bool run_until(const std::function<bool()>& done, double timeout, bool close_ads) {
    adsdk::Simulator& sdk = s.program_->sdk();
    int ad_frames = 0;
    for (double t = 0; t < timeout; t += 1.0 / 60) {
      if (done()) return true;
      engine().step(engine::kFrameTicks);
      const bool ad_up = sdk.onscreen_ad().has_value();
      ad_frames = ad_up ? ad_frames + 1 : 0;
      if (close_ads && ad_frames >= 60) sdk.user_close();
    }
    return done();
  }

  bool call(std::string_view path, std::string_view arg, std::string* error) {
    auto parts = split_path(path);
    Members m([] {});
    if (!parts || parts->names.size() != 1 ||
        !collect_members(&engine(), s.program_->catalog(), parts->class_name, m))
      return fail(error, "no " + std::string(path));
    auto it = m.ops.find(parts->names[0]);
    if (it == m.ops.end()) return fail(error, "no operation " + std::string(path));
    if (auto err = it->second.call(std::string(arg))) return fail(error, *err);
    return true;
  }

  bool set(std::string_view path, std::string_view value, std::string* error) {
    auto parts = split_path(path);
    Members m;
    if (!parts || !collect_members(&engine(), s.program_->catalog(), parts->class_name, m))
      return fail(error, "no " + std::string(path));
    auto found = find_field(m, *parts);
    auto* field = std::get_if<engine::FieldAccess>(&found);
    if (!field || !field->set || !field->set(std::string(value))) return fail(error, "cannot set " + std::string(path));
    return true;
  }

  bool contact(std::string_view class_name, std::string_view tag, std::string* error) {
    engine::Component* c = find_component(engine(), class_name);
    if (!c || !c->game_object().active_in_hierarchy()) return fail(error, "no live " + std::string(class_name));
    s.contact_other_ = std::make_unique<engine::GameObject>(engine(), "contact", nullptr);
    s.contact_other_->set_tag(std::string(tag));
    std::vector<engine::Component*> heard;
    for (const auto& comp : c->game_object().components()) heard.push_back(comp.get());
    for (engine::Component* comp : heard) comp->on_trigger_enter(*s.contact_other_);
    return true;
  }

  bool step(const Step& st, std::string* error) {
    adsdk::Simulator& sdk = s.program_->sdk();
    switch (st.op) {
      case Op::kConsentRequired: sdk.set_consent_required(true); return true;
      case Op::kBoot: s.program_->boot(); return true;
      case Op::kSeconds: s.run(std::stod(std::string(st.a))); return true;
      case Op::kUntilScene: {
        const int index = std::stoi(std::string(st.a));
        if (run_until([&] { return engine().active_scene_index() == index; }, kSceneTimeout, true)) return true;
        return fail(error, "scene " + std::string(st.a) + " did not open");
      }
      case Op::kUntilOnscreen: {
        const auto want = adsdk::parse_onscreen(st.a);
        if (want && run_until([&] { return sdk.onscreen() == *want; }, kOnscreenTimeout, false)) return true;
        return fail(error, std::string(st.a) + " did not come on screen");
      }
      case Op::kCall: return call(st.a, st.b, error);
      case Op::kSet: return set(st.a, st.b, error);
      case Op::kAppPause: engine().set_paused(true); return true;
      case Op::kAppResume: engine().set_paused(false); return true;
      case Op::kCloseAd:
        if (!sdk.user_close()) return fail(error, "no full-screen ad to close");
        return true;
      case Op::kContact: return contact(st.a, st.b, error);
    }
    return fail(error, "unknown step");
  }

  bool drive(int level, std::string* error) {
    if (!run_screen("gameplay:" + std::to_string(level), error)) return false;
    TruckDriver* seat = nullptr;
    for (engine::GameObject* root : engine().roots())
      if (root->name() == "Player") seat = root->get_component<TruckDriver>();
    if (!seat) return fail(error, "no driver seat");
    seat->set_source(make_demo_driver(DemoDriver::kAutopilot, scenes::shared_world_map().route(level - 1),
                                      engine().prefs().get_int(keys::kCar)));
    s.run(kDriveSeconds - kDrawnFrames / 60.0);
    for (int i = 0; i < kDrawnFrames; ++i) s.front_->frame(engine::kFrameTicks);
    return true;
  }

  bool run_screen(std::string_view name, std::string* error) {
    if (const auto level = level_of(name, "driving:")) return drive(*level, error);
    if (const auto level = gameplay_level(name)) {
      // The player's way in: pick the level, press Play, close the interstitial on the way.
      if (!run_screen("levels", error)) return false;
      const std::string index = std::to_string(*level - 1);
      const Step steps[] = {{Op::kCall, "MianMenu.Select_Level", index}, {Op::kCall, "MianMenu.PlayGame"},
                            {Op::kUntilScene, "2"}, {Op::kSeconds, "2"}};
      for (const Step& st : steps)
        if (!step(st, error)) return false;
      return true;
    }
    const Screen* sc = find_screen(name);
    if (!sc) return fail(error, "unknown (try one of: " + [] {
      std::string all;
      for (const std::string& n : screen_names()) all += (all.empty() ? "" : ", ") + n;
      return all;
    }() + ")");
    if (!sc->base.empty() && !run_screen(sc->base, error)) return false;
    for (const Step& st : sc->steps)
      if (!step(st, error)) return false;
    return true;
  }
};

std::unique_ptr<ShotSession> ShotSession::create(const ProgramOptions& program, const render::FrontendOptions& front,
                                                 std::string* error) {
  std::unique_ptr<ShotSession> s(new ShotSession());
  auto created = Program::create(program);
  if (!created) {
    *error = created.message();
    return nullptr;
  }
  s->program_ = std::move(created).value();
  s->front_ = render::Frontend::create(s->program_->engine(), s->program_->sdk(), front, error);
  if (!s->front_) return nullptr;
  return s;
}

ShotSession::~ShotSession() {
  // The window lets go of the engine's audio before the engine goes.
  front_.reset();
  contact_other_.reset();
  program_.reset();
}

std::vector<std::string> ShotSession::screen_names() {
  std::vector<std::string> names;
  for (const Screen& s : screens()) names.emplace_back(s.name);
  names.emplace_back("gameplay:N");
  names.emplace_back("driving:N");
  return names;
}

bool ShotSession::stage(std::string_view screen, std::string* error) {
  Stager st{*this, std::string(screen)};
  return st.run_screen(screen, error);
}

void ShotSession::run(double seconds) {
  const long frames = static_cast<long>(seconds * 60.0 + 0.5);
  for (long i = 0; i < frames; ++i) program_->engine().step(engine::kFrameTicks);
}

render::FrameImage ShotSession::shoot(int frames) {
  render::FrameImage image;
  for (int i = 0; i < frames; ++i) front_->frame(engine::kFrameTicks, i + 1 == frames ? &image : nullptr);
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
  std::string error;
  auto session = ShotSession::create(options.program, front, &error);
  if (!session || !session->stage(options.screen, &error)) {
    std::fprintf(stderr, "truckgame: %s\n", error.c_str());
    return 1;
  }
  // A few drawn frames: the camera settles and an ad on screen reports its impression.
  const render::FrameImage image = session->shoot(3);
  if (!render::write_png(image, options.out, &error)) {
    std::fprintf(stderr, "truckgame: %s\n", error.c_str());
    return 1;
  }
  std::printf("truckgame: %s (%dx%d) written to %s\n", options.screen.c_str(), image.width, image.height,
              options.out.c_str());
  if (options.list_controls) {
    const render::CanvasView view = session->front().view();
    for (const render::UiItem& item : render::collect_ui(session->program().engine(), view)) {
      auto* b = dynamic_cast<engine::Button*>(item.widget);
      if (!b) continue;
      const auto path = path_of(session->program().engine(), b->game_object());
      std::printf("control %s %.0f %.0f\n", path ? path->c_str() : ("?" + b->game_object().name()).c_str(),
                  item.rect.x + item.rect.w / 2, item.rect.y + item.rect.h / 2);
    }
    const render::FullScreenLayout ad =
        render::full_screen_layout(adsdk::Onscreen::kInterstitial, view.window_w(), view.window_h());
    std::printf("control ad.close %.0f %.0f\n", ad.close.x + ad.close.w / 2, ad.close.y + ad.close.h / 2);
    const render::FullScreenLayout form =
        render::full_screen_layout(adsdk::Onscreen::kConsent, view.window_w(), view.window_h());
    std::printf("control consent.accept %.0f %.0f\n", form.accept.x + form.accept.w / 2,
                form.accept.y + form.accept.h / 2);
  }
  return 0;
}

}  // namespace app

#endif  // TG_HAVE_RENDER
