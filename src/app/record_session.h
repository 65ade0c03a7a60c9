#pragma once
// A session written down as a scenario while it runs (`--record FILE.scn` on play and demo), so
// `truckgame script FILE.scn` replays it headless to the same log and the same end.
//
// The file holds, in order: the saved state at the start as `pref` lines over `store memory`, the
// simulator's settings, `boot`, then every input with `frames N` between: presses, typing and
// slides (told by the engine's UI listener), the user's acts on ads and the consent form (told by
// the simulator), the application going to the background and back, the inspector's changes, and
// the driver's input as `drive STEER GAS BRAKE` whenever it changes (tapped where the driver seat
// hands it to the truck, which is exactly what `drive` sets). It ends with `frames` up to the last
// frame and `expect` lines for the final scene, coins, "MissionCheck", the full-screen layer, the
// count of each full-screen format shown and where the driven truck stands.
//
// Time: a frame of the replay is 1/60 s of real time, so the recorded session must run on that
// same fixed step (the demo always does; the window does while recording), with the UTC clock
// moving with the engine's real clock as in scenarios. Lines are written as they happen, so a
// session that ends abruptly leaves a replayable prefix.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "engine/status.h"
#include "engine/ui.h"

namespace app {

struct RecordOptions {
  std::string path;
  std::string made_by;      // "truckgame play", "truckgame demo --levels 1-3": for the header
  std::string config_path;  // the settings the replay needs, when not the shipped ones
};

class SessionRecorder : public engine::UiListener {
 public:
  // Opens the file and writes the starting state; call after the program is created and its saved
  // state is in place, before boot (the recorder writes `boot` itself).
  static engine::Expected<std::unique_ptr<SessionRecorder>> start(Program& program,
                                                                  RecordOptions options);
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Inputs nobody else reports: the user sends the app to the background and back.
  void app_paused(bool paused);
  // A change made in the inspector, as the command it equals (its arguments, unquoted).
  void inspector(const std::vector<std::string>& args);

  // Writes the final frames and the expectations and closes the file. An error when the file
  // could not be written or some input could not be written as a command (each is also noted in
  // the file as a comment where it happened).
  engine::Status finish();

  // engine::UiListener
  void pressing(engine::Button& button) override;
  void typing(engine::InputField& field, const std::string& text) override;
  void sliding(engine::Slider& slider, float value) override;

 private:
  struct Shared;
  SessionRecorder(Program& program, RecordOptions options, std::FILE* out);
  void write_start();
  // One input after the steps started so far (`during_step`: told from inside a step, so it
  // belongs before that step).
  void input(const std::vector<std::string>& args, bool during_step = false);
  void unrecordable(const std::string& what);
  void line(const std::string& text);
  std::optional<std::string> name_of(const engine::Widget& widget, const char* what);

  Program& program_;
  RecordOptions options_;
  std::FILE* out_ = nullptr;
  std::shared_ptr<Shared> shared_;
  long written_frames_ = 0;
  std::vector<std::string> problems_;
  bool write_failed_ = false;
  bool finished_ = false;
};

// The lines that put a fresh scenario run where `program` stands before boot: `store memory`, its
// saved state and its simulator's settings. An error for a saved value no scenario line can hold.
engine::Expected<std::vector<std::string>> starting_lines(Program& program);

}  // namespace app
