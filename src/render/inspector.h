#pragma once
// The ad inspector: a panel in its own area beside the game (the game's canvas is laid out in
// what is left, so the panel never covers a control of the game). It shows the ad layer's and
// the simulator's state (inspector_model.h), offers the faults by hand (inspector_controls.h) and
// keeps a tail of the log, filterable by format, with error lines in red.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "adsdk/simulator.h"
#include "engine/log.h"
#include "engine/status.h"
#include "render/canvas_layout.h"
#include "render/inspector_model.h"

struct ImFont;

namespace engine {
class Engine;
}

namespace render {

// Runs a fault as the scenario command whose words it is; an error when the command failed.
using RunCommand = std::function<engine::Status(const std::vector<std::string>& command)>;

class Inspector {
 public:
  // Without `run`, the fault controls are shown but cannot be used.
  Inspector(engine::Engine& engine, adsdk::Simulator& sdk, RunCommand run);
  ~Inspector();
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  // The panel's width in pixels for a window of that size.
  static int width_for(int window_w);
  // Draws the panel as one ImGui window filling `area` (call between NewFrame and Render).
  void draw(const PixelRect& area, ImFont* font);
  // Runs one fault control's command (also what a click on it does); false when it failed.
  bool run(const std::vector<std::string>& command);
  const std::string& last_error() const { return last_error_; }

  // The log tail (newest last), at most kTailLines lines.
  static constexpr std::size_t kTailLines = 400;
  std::vector<engine::LogLine> tail() const;

 private:
  class TailSink;
  void draw_state(const InspectorModel& m);
  void draw_formats(const InspectorModel& m);
  void draw_events(const InspectorModel& m);
  void draw_faults(const InspectorModel& m);
  void draw_log();

  engine::Engine& engine_;
  adsdk::Simulator& sdk_;
  RunCommand run_;
  std::shared_ptr<TailSink> tail_;
  int sink_id_ = 0;
  std::string last_error_;
  std::string consent_error_text_ = "Consent error set by hand";
  int filter_ = 0;  // index into the filters (0: every line)
  bool errors_only_ = false;
};

}  // namespace render
