/*
 * Runs the game's window: turns SDL events into presses on widgets and driving controls, steps the
 * engine, and draws world, interface, ads and inspector into one OpenGL picture. frame() does this
 * in order: events, the driving input shared with the player's seat through held_, the engine
 * step, sound, ads, then drawing. Pointer and keyboard code work on items_, the widgets last
 * collected; refresh_ui() rebuilds that list and drops remembered widgets that are no longer in
 * it, so it runs before a press or release is judged and after actions that may change the scene.
 * create() builds the parts in stages, and the destructor undoes the stages that were reached.
 */
#include "render/frontend.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/data_dir.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "gameplay/truck_driver.h"
#include "physics/rigid_body.h"
#include "physics/trigger_volume.h"
#include "render/first_frame.h"
#include "render/garage_preview.h"
#include "render/gl.h"
#include "render/key_bindings.h"
#include "render/save_notice.h"
#include "render/tone_audio.h"
#include "render/ui_painter.h"
#include "render/world_model.h"
#include "render/world_renderer.h"
#include "vehicle/mobile_controls.h"
#include "vehicle/truck.h"

namespace render {
namespace {

// Fonts tried in order: the installed program's own, then the system's; ImGui's built-in font
// when there is none.
std::vector<std::filesystem::path> font_files() {
  // Only candidates, best first: create() checks which of them exist and takes the first.
  std::vector<std::filesystem::path> files;
  if (const auto installed = engine::installed_data_dir())
    files.push_back(*installed / "fonts" / "DejaVuSans-Bold.ttf");
  files.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  files.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return files;
}
// The inspector's dense panel reads best in a plain face at a small size.
constexpr const char* kInspectorFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kInspectorPixels = 15;

// The steady clock does not jump when the system time is set, so a measured span cannot come out
// negative.
double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Compares addresses only and does not look inside `w`, so it can be asked about a widget that a
// scene load has already destroyed.
template <class T>
bool listed(const std::vector<UiItem>& items, const T* w) {
  return std::any_of(items.begin(), items.end(), [w](const UiItem& i) { return i.widget == w; });
}

// The driver seat of the gameplay scene's player, or null outside gameplay.
TruckDriver* driver_seat(const engine::Engine& engine) {
  // Looked up afresh at each use, because a scene load replaces the objects. Only root objects
  // named "Player" are searched, and one without a seat does not end the search.
  for (engine::GameObject* root : engine.roots())
    if (root->name() == "Player")
      if (auto* seat = root->get_component<TruckDriver>()) return seat;
  return nullptr;
}

// The on-screen driving controls while they are on screen (the level is being driven), or null.
vehicle::MobileControls* driving_controls(const engine::Engine& engine) {
  // Three things must hold: the canvas is live, it has the object, and the component on it is
  // enabled. Callers use the answer as the test for whether keys and pad buttons drive or work the
  // menus.
  for (engine::GameObject* root : engine.roots())
    if (root->name() == "Canvas" && root->live())
      if (engine::GameObject* o = root->find("DrivingControls"))
        if (auto* m = o->get_component<vehicle::MobileControls>(); m && m->is_active_and_enabled())
          return m;
  return nullptr;
}

}  // namespace

Frontend::Frontend(engine::Engine& engine, adsdk::Simulator& sdk)
    : engine_(engine), sdk_(sdk), ads_(sdk) {}

engine::Expected<std::unique_ptr<Frontend>> Frontend::create(engine::Engine& engine,
                                                             adsdk::Simulator& sdk,
                                                             const FrontendOptions& options) {
  const auto unavailable = [](std::string message) {
    return engine::make_error(engine::ErrorKind::kUnavailable, std::move(message));
  };
  // From here each early return destroys the half-built object, so the destructor has to cope with
  // any member that is still null.
  std::unique_ptr<Frontend> f(new Frontend(engine, sdk));
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return unavailable(std::string("no video: ") + SDL_GetError());
  // Gamepads are optional.
  if (!options.offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // These attributes are read when the window and the context are created, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  f->fullscreen_ = options.fullscreen;
  // The environment can pick the off-screen driver too (SDL_VIDEODRIVER=offscreen).
  const char* driver = SDL_GetCurrentVideoDriver();
  // Kept as a fact about the running driver, not just the option, since vsync is only asked for
  // when there is a real display.
  f->offscreen_ = options.offscreen || (driver && std::string_view(driver) == "offscreen");
  f->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!f->window_) return unavailable(std::string("no window: ") + SDL_GetError());
  // The interface is laid out for 640x360 and up; smaller, its labels would not fit.
  SDL_SetWindowMinimumSize(f->window_, 640, 360);
  f->gl_context_ = SDL_GL_CreateContext(f->window_);
  if (!f->gl_context_) return unavailable(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(f->window_, f->gl_context_);
  // Adaptive vsync first (a late frame shows at once instead of waiting a whole refresh).
  if (options.vsync && !f->offscreen_)
    f->vsync_accepted_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  // Set outright, because a new context may start with a swap interval of its own.
  if (!f->vsync_accepted_) SDL_GL_SetSwapInterval(0);
  // Entry points are looked up in the current context, so this follows SDL_GL_MakeCurrent. The
  // fences and the world renderer come after it.
  if (engine::Status s = gl::load_gl(); !s) return s.error();
  if (!f->fence_.init()) return unavailable("OpenGL lacks fences (glFenceSync)");
  f->world_ = std::make_unique<WorldRenderer>();
  if (engine::Status s = f->world_->init(); !s) return s.error();
  f->garage_ = std::make_unique<GaragePreview>(*f->world_);

  IMGUI_CHECKVERSION();
  f->imgui_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(f->imgui_);
  ImGuiIO& io = ImGui::GetIO();
  // Without this ImGui would write its window layout to imgui.ini in the working directory.
  io.IniFilename = nullptr;
  for (const std::filesystem::path& path : font_files())
    if (!f->fonts_.small && std::filesystem::exists(path)) {
      // Both sizes come from the same file. Once the small face is set, the remaining candidates
      // are skipped.
      f->fonts_.small = io.Fonts->AddFontFromFileTTF(path.c_str(), Fonts::kSmallPixels);
      f->fonts_.large = io.Fonts->AddFontFromFileTTF(path.c_str(), Fonts::kLargePixels);
    }
  // The large face stays null here, and Fonts::pick() then answers with the small one for every
  // size.
  if (!f->fonts_.small) f->fonts_.small = io.Fonts->AddFontDefault();
  if (std::filesystem::exists(kInspectorFont))
    f->inspector_font_ = io.Fonts->AddFontFromFileTTF(kInspectorFont, kInspectorPixels);
  ImGui_ImplSDL2_InitForOpenGL(f->window_, f->gl_context_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // Tells the destructor that the two backends have to be shut down, not just the ImGui context
  // destroyed.
  f->imgui_ready_ = true;

  // The size in pixels, which on a high-density display is larger than the window size asked for.
  // The inspector's width is worked out from it, so this comes before the panel is opened below.
  SDL_GL_GetDrawableSize(f->window_, &f->width_, &f->height_);
  f->on_app_pause_ = options.on_app_pause;
  f->inspector_ = std::make_unique<Inspector>(engine, sdk, options.run_command);
  if (options.inspector) f->set_inspector_open(true);
  if (options.sound) {
    f->audio_ = std::make_unique<ToneAudio>();
    if (f->audio_->available()) {
      // The engine is given a bare pointer while this object keeps the ownership; the destructor
      // takes the pointer back.
      engine.audio().set_backend(f->audio_.get());
    } else {
      f->audio_.reset();
    }
  }
  return f;
}

Frontend::~Frontend() {
  // The engine outlives the frontend and would otherwise be left with a pointer to the audio
  // object destroyed on the next line.
  if (audio_) engine_.audio().set_backend(nullptr);
  audio_.reset();
  for (void* pad : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (imgui_) {
    ImGui::SetCurrentContext(imgui_);
    // Shutting down the OpenGL backend deletes its textures and buffers, which needs the context
    // they were made in to be current.
    if (gl_context_) SDL_GL_MakeCurrent(window_, gl_context_);
    if (imgui_ready_) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(imgui_);
  }
  // The garage preview was built on the world renderer, so it goes first. Both go while the OpenGL
  // context still exists.
  garage_.reset();
  world_.reset();
  if (gl_context_) {
    SDL_GL_MakeCurrent(window_, gl_context_);
    fence_.release();
    SDL_GL_DeleteContext(gl_context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Opening widens the window by the panel, so the game's picture can keep its size; closing takes
// the same width off again. A full-screen or maximised window is not resized, and the panel has to
// fit inside the width there is.
void Frontend::set_inspector_open(bool open) {
  if (open == inspector_open_) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const bool can_grow =
      !(SDL_GetWindowFlags(window_) &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED));
  if (open) {
    // Worked out from the width before the window grows, and remembered, so that closing removes
    // exactly what opening added.
    panel_width_ = Inspector::width_for(width_);
    if (can_grow) {
      SDL_SetWindowSize(window_, w + panel_width_, h);
      // Keep the grown window on its display.
      SDL_Rect bounds;
      // On a display spanning 0 to 1920, a window at x = 800, 1280 wide, with a panel of 400 would
      // end at 2480. It moves to 1920 - 1280 - 400 = 240. If it is wider than the display, its
      // left edge is kept in view instead.
      int x = 0, y = 0;
      SDL_GetWindowPosition(window_, &x, &y);
      if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) ==
              0 &&
          x + w + panel_width_ > bounds.x + bounds.w)
        SDL_SetWindowPosition(window_, std::max(bounds.x, bounds.x + bounds.w - w - panel_width_),
                              y);
    }
  } else if (can_grow) {
    SDL_SetWindowSize(window_, std::max(1, w - panel_width_), h);
  }
  inspector_open_ = open;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  // The layout has just changed under the pointer, so a control held until now is let go rather
  // than left held.
  controls_.release_all();
}

bool Frontend::quit_requested() const {
  return quit_ || engine_.app().quit_requested();
}

// The remembered state changes only once SDL has switched, so after a failure it still matches the
// window and the next call tries the same switch again.
void Frontend::toggle_fullscreen() {
  if (!window_) return;
  const bool want = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    engine::Log::error(std::string("render: cannot switch full screen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = want;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
}

// 0 when the display or its rate is unknown. FramePacer::display_rate() turns that into its
// default of 60 Hz.
int Frontend::display_refresh_hz() const {
  SDL_DisplayMode mode{};
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void Frontend::refresh_ui() {
  // Collected first, since everything below is checked against the new list.
  items_ = collect_ui(engine_, view());
  controls_.forget_missing(items_);
  // A press or a scene load may have removed what the pointer was on.
  if (hovered_ && !listed(items_, hovered_)) hovered_ = nullptr;
  if (pressed_ && !listed(items_, pressed_)) pressed_ = nullptr;
  if (dragging_ && !listed(items_, dragging_)) dragging_ = nullptr;
  // A vanished text field must also end SDL's text input, or typing would stay on with nothing to
  // receive it.
  if (focused_ && !listed(items_, focused_)) {
    focused_ = nullptr;
    SDL_StopTextInput();
  }
}

// The first taker gets the press, in this order: inspector panel, ad, hold control, slider, text
// field, button. Each one returns, so a press does not reach what lies behind.
void Frontend::pointer_down(float x, float y) {
  refresh_ui();
  // The panel's own area is the inspector's.
  panel_took_press_ = inspector_open_ && x >= static_cast<float>(game_width());
  if (panel_took_press_) return;
  // Read before the click, so that a changed value afterwards shows the click made the ads do
  // something.
  const long acts = ads_.acts();
  if (ads_.click(x, y, game_width(), height_)) {
    // What an ad's close or click posted runs at once while the app is in the background.
    if (ads_.acts() != acts && engine_.paused()) engine_.queue().drain();
    return;
  }
  if (engine::HoldControl* hold = hold_control_at(items_, x, y)) {
    // The hit test gives only the control; the list is searched again for its rectangle, which the
    // grab needs.
    for (const UiItem& i : items_)
      if (i.widget == hold) controls_.grab(*hold, x, y, i.rect);
    return;
  }
  engine::Widget* control = control_at(items_, x, y);
  if (auto* slider = dynamic_cast<engine::Slider*>(control)) {
    dragging_ = slider;
    // Reuses the drag code, so the slider jumps to the pressed spot at once, before any movement.
    pointer_move(x, y);
    return;
  }
  if (auto* field = dynamic_cast<engine::InputField*>(control)) {
    focused_ = field;
    // Asks SDL to send the SDL_TEXTINPUT events from which handle_event() appends typed text.
    SDL_StartTextInput();
    return;
  }
  // A press that met no hold control, slider or field ends typing.
  if (focused_) {
    focused_ = nullptr;
    SDL_StopTextInput();
  }
  // Only remembered here; pointer_up() decides whether it acts.
  pressed_ = button_at(items_, x, y);
}

void Frontend::pointer_up(float x, float y) {
  refresh_ui();
  controls_.pointer_up();
  dragging_ = nullptr;
  // Taken out and cleared before the press, because pressing may load a scene and destroy the
  // button. If it vanished while held, refresh_ui() above has already made this null.
  engine::Button* was = pressed_;
  pressed_ = nullptr;
  // A button acts when released over itself, as a tap does.
  if (was && !ads_.covering() && button_at(items_, x, y) == was) {
    was->press();
    refresh_ui();
  }
}

void Frontend::pointer_move(float x, float y) {
  // Tilt follows the pointer only over the open 3D view: not over a control, a banner or an ad.
  controls_.pointer_move(x, y,
                         !ads_.covering() && !ads_.banner_at(x, y, game_width(), height_) &&
                             open_view_at(items_, x, y));
  if (dragging_) {
    for (const UiItem& i : items_)
      if (i.widget == dragging_) {
        // The pointer's place along the bar as a share from 0 to 1. For a bar at x = 100, 200
        // wide, with values 0 to 10, a pointer at 150 gives t = 0.25 and the value 2.5. Beyond the
        // ends it stays at the end, and the minimum width of 1 avoids dividing by zero.
        const float t = std::clamp((x - i.rect.x) / std::max(i.rect.w, 1.0f), 0.0f, 1.0f);
        engine::Slider* s = dragging_;
        s->slide(s->min_value + t * (s->max_value - s->min_value));
        // This replaces items_, the list being walked, so `i` is no longer valid and the loop has
        // to end right here.
        refresh_ui();
        break;
      }
    return;
  }
  // Under a full-screen ad no button of the game lights up.
  hovered_ = ads_.covering() ? nullptr : button_at(items_, x, y);
}

// A key goes to a focused text field first, and nothing else hears it. Otherwise the driving
// controls are told, then an ad on screen, then the button bound to the key, and last the
// keyboard's way through the menus.
void Frontend::key_down(int key) {
  if (focused_) {
    engine::InputField* f = focused_;
    if (key == SDLK_BACKSPACE && !f->text.empty()) {
      // Drop the last UTF-8 character.
      std::string t = f->text;
      do t.pop_back();
      while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80);
      f->type(t);
    } else if (key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_TAB) {
      // These keys end typing and keep the text. Letters do not come this way but as
      // SDL_TEXTINPUT.
      focused_ = nullptr;
      SDL_StopTextInput();
    }
    refresh_ui();
    return;
  }
  // Told even while an ad covers the screen; frame() passes no driving input to the seat during
  // that time.
  controls_.key(key, true);
  if (ads_.covering()) {
    // The ad on screen takes Escape and Enter (and the gamepad's B, which comes as Escape).
    if (key == SDLK_ESCAPE) ads_.key(AdLayer::Key::kClose);
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) ads_.key(AdLayer::Key::kConfirm);
    if (key == SDLK_n) ads_.key(AdLayer::Key::kDecline);
    return;
  }
  refresh_ui();
  // Returns after the press, so one key does not also work the menu that the press may have
  // opened.
  if (engine::Button* b = bound_button(engine_, key)) {
    b->press();
    refresh_ui();
    return;
  }
  // While the level is driven the arrows and space drive; elsewhere they work the buttons.
  if (!driving_controls(engine_) &&
      keyboard_.key(key, (SDL_GetModState() & KMOD_SHIFT) != 0, items_))
    refresh_ui();
}

void Frontend::focus_changed(bool gained) {
  // Losing focus is the application going to the background: the app-open logic sees a real
  // alt-tab. A pause the ads made is theirs to end.
  if (!gained) {
    controls_.release_all();
    if (!engine_.paused()) {
      // Set only when the engine was running. If an ad had already paused it, the flag stays false
      // and regaining the focus changes nothing. In both directions the callback runs before the
      // engine's own state changes, so it still sees the old one.
      paused_by_focus_ = true;
      if (on_app_pause_) on_app_pause_(true);
      engine_.set_paused(true);
    }
  } else if (paused_by_focus_) {
    paused_by_focus_ = false;
    if (on_app_pause_) on_app_pause_(false);
    engine_.set_paused(false);
  }
}

void Frontend::handle_event(const SDL_Event& e) {
  if (inspector_open_ && imgui_ready_) {
    ImGui::SetCurrentContext(imgui_);
    ImGui_ImplSDL2_ProcessEvent(&e);
    // Typing into the inspector is not the game's input.
    const bool panel_typing = ImGui::GetIO().WantTextInput;
    // Only keyboard events stop here. Mouse events go on, and pointer_down() tells the panel from
    // the game by position.
    if (panel_typing && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT))
      return;
  }
  // Handled before the switch, so it works while a text field has the focus. Repeats are left out,
  // as a held key would open and close the panel over and over.
  if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1) {
    set_inspector_open(!inspector_open_);
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        focus_changed(false);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        focus_changed(true);
      else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
        controls_.pointer_gone();
      else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_)
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT)
        pointer_down(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT)
        pointer_up(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      pointer_move(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    // Auto-repeat is dropped except for Backspace in a focused field, so holding a key presses a
    // button once.
    case SDL_KEYDOWN:
      // The window's own key, whatever has the focus.
      if (e.key.keysym.sym == SDLK_F11) {
        if (!e.key.repeat) toggle_fullscreen();
      } else if (!e.key.repeat)
        key_down(e.key.keysym.sym);
      else if (focused_ && e.key.keysym.sym == SDLK_BACKSPACE)
        key_down(SDLK_BACKSPACE);
      break;
    // Releases reach the controls whatever has the focus, so a key held when typing began is not
    // left down.
    case SDL_KEYUP:
      controls_.key(e.key.keysym.sym, false);
      break;
    case SDL_TEXTINPUT:
      if (focused_) {
        focused_->type(focused_->text + e.text.text);
        refresh_ui();
      }
      break;
    // In this event `which` is a device index, used to open the pad. In the removal event it is an
    // instance id, so there the open pads are asked for theirs.
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        auto* pad = static_cast<SDL_GameController*>(*it);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
          SDL_GameControllerClose(pad);
          pads_.erase(it);
          // Erasing invalidates the iterator, so the loop cannot go on.
          break;
        }
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      controls_.pad_axis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto b = static_cast<SDL_GameControllerButton>(e.cbutton.button);
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // While the level is driven the d-pad, A and X drive; elsewhere they work the menus.
      if (DriveControls::drives(b) && (driving_controls(engine_) || !down)) {
        // A release comes here even when the level is no longer being driven, so a button held as
        // a menu opened does not stay down.
        controls_.pad_button(b, down);
      } else if (down) {
        if (const SDL_Keycode k = key_for_pad_button(b); k != SDLK_UNKNOWN) key_down(k);
      }
      break;
    }
    default:
      break;
  }
}

// `real` is the real time that has passed. A non-null `capture` receives the picture and forces
// one to be drawn even when the step loaded a scene.
void Frontend::frame(engine::Ticks real, FrameImage* capture) {
  const float seconds = static_cast<float>(engine::ticks_to_seconds(real));
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle_event(e);

  // The seat hears the controls only while they are on screen: not behind a panel or an ad.
  vehicle::MobileControls* on_screen = ads_.covering() ? nullptr : driving_controls(engine_);
  *held_ = on_screen ? combined(controls_.raw(view()), on_screen->held()) : vehicle::RawControls{};
  // Shows the combined tilt, so the control on screen also follows a tilt that came from the keys,
  // pointer or pad.
  if (on_screen) on_screen->show_tilt(held_->tilt_degrees);
  // A new gameplay scene brings a new, empty seat; one someone else filled (the demo's autopilot)
  // is left alone.
  if (TruckDriver* seat = driver_seat(engine_); seat && !seat->has_source())
    seat->set_source(TruckDriver::phone_controls([held = held_] { return *held; }));

  const auto t0 = std::chrono::steady_clock::now();
  // Read before the step; a different count afterwards means the step loaded a scene.
  const std::uint64_t loads = engine_.scene_loads();
  // While the application is paused this only moves the clocks and runs posted actions.
  engine_.step(real);
  times_.step = seconds_since(t0);
  // Looked up again, because the step may have replaced the scene and the seat found above with
  // it.
  const TruckDriver* seat = driver_seat(engine_);
  const vehicle::Truck* driven = seat ? seat->truck() : nullptr;
  drive_input_ = driven ? driven->input() : vehicle::DriverInput{};
  update_sound(driven);

  // Read before both the ad clock and the drawing, so that anything posted by either is noticed
  // below.
  const long acts = ads_.acts();
  ads_.advance(seconds);
  caret_clock_ += seconds;
  const auto t1 = std::chrono::steady_clock::now();
  presented_ =
      !keeps_last_picture(engine_.scene_loads() != loads, engine_.paused(), capture != nullptr);
  if (presented_) draw(capture);
  // A reward or an impression posted meanwhile runs at once while the app is in the background,
  // as the SDK's callbacks do on a phone (and as a scenario's `ad` and `banner` commands run them).
  if (ads_.acts() != acts && engine_.paused()) engine_.queue().drain();
  // Takes in the buffer swap and the wait for the previous frame, besides the drawing itself.
  times_.draw = seconds_since(t1);
}

// The engine note is set anew on each call, while thuds are worked out from how the cargo boxes
// move against the truck.
void Frontend::update_sound(const vehicle::Truck* driven) {
  if (!audio_) return;
  // Through the global volume and audio pause, like every sound of the game; nothing while the
  // application is paused (behind an ad, in the background).
  if (!driven || !driven->chassis()) {
    // Without a truck the sound is turned down explicitly; otherwise the last note would be left
    // playing.
    audio_->set_engine({}, 0.0f);
    return;
  }
  const engine::Audio& a = engine_.audio();
  const bool audible = !engine_.paused() && !a.paused();
  const vehicle::DriverInput& in = driven->input();
  const EngineReading reading{.gear = driven->gear(),
                              .speed = driven->speed(),
                              .throttle = in.throttle,
                              .brake = in.brake,
                              .shifting = driven->shifting()};
  audio_->set_engine(engine_note(driven->drivetrain(), reading), audible ? a.volume() : 0.0f);

  // The address serves only as a number that tells the boxes apart. Null and inactive boxes are
  // left out, and without a bed volume each box counts as being on the bed.
  std::vector<CargoSample> boxes;
  const physics::TriggerVolume* bed = driven->cargo_volume();
  for (const physics::RigidBody* box : driven->cargo())
    if (box && box->game_object().active_in_hierarchy())
      boxes.push_back({reinterpret_cast<std::uintptr_t>(box), box->linear_velocity(),
                       !bed || bed->contains(*box)});
  const float dt = engine_.paused() ? 0.0f : engine_.time().delta_time();
  for (const float loudness : thuds_.update(driven->chassis()->linear_velocity(), boxes, dt))
    a.emit(kThudClip, loudness);
}

// Lets draw() skip the 3D world when nothing of it could be seen. Any doubt counts as visible,
// which costs only drawing time. It reads items_, so refresh_ui() has to come first.
bool Frontend::world_hidden() const {
  // A full-screen ad's card is opaque; the consent form dims what lies behind it.
  const adsdk::Onscreen ad = sdk_.onscreen();
  if (ad != adsdk::Onscreen::kNone && ad != adsdk::Onscreen::kConsent) return true;
  const auto w = static_cast<float>(game_width()), h = static_cast<float>(height_);
  for (const UiItem& i : items_) {
    // One image has to cover the whole game area by itself. At 1280 by 720, an opaque one from (0,
    // 0) to (1280, 720) hides the world; one starting at x = 1 does not, nor do two halves side by
    // side.
    const auto* img = dynamic_cast<const engine::Image*>(i.widget);
    if (img && img->color.a >= 1.0f && i.rect.x <= 0 && i.rect.y <= 0 && i.rect.x + i.rect.w >= w &&
        i.rect.y + i.rect.h >= h)
      return true;
  }
  return false;
}

// Painted from back to front: world, interface, banners, full-screen ads, save notice, inspector.
// A later call covers an earlier one, so the order decides what the player sees.
void Frontend::draw(FrameImage* capture) {
  SDL_GL_MakeCurrent(window_, gl_context_);
  ImGui::SetCurrentContext(imgui_);
  refresh_ui();
  const WorldModel world = read_world(engine_);
  has_truck_ = world.focus.has_value();
  // Followed even when the world is hidden, so the camera is already in place when the world shows
  // again.
  camera_.follow(world.focus,
                 static_cast<float>(engine::ticks_to_seconds(engine_.time().frame_real_delta())),
                 world.focus_object);
  const int game_w = game_width();
  world_drawn_ = !world_hidden();
  if (!world_drawn_) {
    // Something must still fill the buffer, since after a swap its old contents are undefined and
    // the interface need not cover every pixel.
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    world_->draw(world, camera_, game_w, height_);
  }

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The SDL backend has just set these from the window's size. They are replaced by the size in
  // pixels at scale 1, the units the interface is painted in, so this must stand between the
  // backend's NewFrame and ImGui's own.
  ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
  ImGui::GetIO().DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();
  // This list lies behind all ImGui windows, which keeps the inspector on top of the game.
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  const CanvasView v = view();
  UiPaintState state;
  state.hovered = hovered_;
  state.pressed = pressed_;
  state.focused = focused_;
  // While driving, the arrows steer instead of moving between buttons, so no button is marked as
  // chosen.
  state.keyed = driving_controls(engine_) ? nullptr : keyboard_.focused(items_);
  // Half a second on, half a second off: at 0.3 s the count is 0 and the caret shows, at 0.7 s it
  // is 1 and hidden, at 1.2 s it is 2 and shows again.
  state.caret_on = static_cast<long>(caret_clock_ * 2) % 2 == 0;
  garage_->paint(dl, fonts_, items_, v, state,
                 static_cast<float>(engine::ticks_to_seconds(engine_.time().frame_real_delta())));
  ads_.draw_banners(dl, fonts_, game_w, height_);
  ads_.draw_full_screen(dl, fonts_, game_w, height_);
  draw_save_notice(dl, fonts_, game_w, height_, engine_.prefs().save_status());
  if (inspector_open_) {
    ImGui::SetNextWindowBgAlpha(1.0f);
    inspector_->draw({static_cast<float>(game_w), 0, static_cast<float>(width_ - game_w),
                      static_cast<float>(height_)},
                     inspector_font_);
  }
  ImGui::Render();
  glViewport(0, 0, width_, height_);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  if (capture) {
    capture->width = width_;
    capture->height = height_;
    capture->rgba.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> rows(capture->rgba.size());
    // Read before the swap, while the back buffer still holds this picture.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    // OpenGL gives the bottom row first and FrameImage keeps the top row first. At a height of
    // 720, row 0 is copied from row 719.
    for (int y = 0; y < height_; ++y)
      std::copy_n(rows.data() + static_cast<std::size_t>(height_ - 1 - y) * stride, stride,
                  capture->rgba.data() + static_cast<std::size_t>(y) * stride);
    // Blending leaves other alpha values in the buffer, which would make parts of the saved
    // picture see-through.
    for (std::size_t i = 3; i < capture->rgba.size(); i += 4) capture->rgba[i] = 255;
  }
  // Waits for the graphics card, so the draw time includes its work and not just the handing over
  // of commands.
  if (finish_each_frame_) glFinish();
  SDL_GL_SwapWindow(window_);
  // Must follow the swap, so that the new fence stands behind all of this frame's commands.
  fence_.after_swap();
}

}  // namespace render
