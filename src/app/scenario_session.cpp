/*
 * Runs scenario commands against one game program and gives an exit code: 0 for a good run, 1 for
 * failed expectations, 2 for a script or file error. A command passes through execute, where the
 * invariant watch looks before and after, to execute_command, which picks the handler by the first
 * word. Script errors travel back as a Status and stop the commands, while failed expectations go
 * to fail and let a plain run go on. The program is made on first need by start_program, and
 * several commands refuse to run until `boot` has started it.
 */
#include "app/scenario_session.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "app/ad_records.h"
#include "app/object_naming.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "state/keys.h"

namespace app {

int run_files(const std::vector<std::string>& files, const RunnerOptions& options);

ScenarioSession::ScenarioSession(std::string file, RunnerOptions options)
    : file_(std::move(file)),
      options_(std::move(options)),
      capture_(std::make_shared<engine::CaptureSink>()) {
  capture_id_ = engine::Log::add_sink(capture_);
  if (options_.echo_log)
    echo_id_ = engine::Log::add_sink(std::make_shared<engine::StreamSink>(stdout));
}

ScenarioSession::ScenarioSession(std::string file, RunnerOptions options, Program& live)
    : ScenarioSession(std::move(file), std::move(options)) {
  // The deleter does nothing, so dropping program_ leaves the live program to its owner.
  program_ = std::shared_ptr<Program>(&live, [](Program*) {});
  state_touched_ = true;
}

ScenarioSession::~ScenarioSession() {
  // The contact object goes while the program still exists, and the sinks go last, so log lines
  // written as the program shuts down are still captured. An echo_id_ of 0 means echo was not
  // asked for.
  contact_other_.reset();
  program_.reset();
  engine::Log::remove_sink(capture_id_);
  if (echo_id_) engine::Log::remove_sink(echo_id_);
}

// A script error ends the run at once with 2. Failed expectations just add up in failures_, so a
// script with two of them still runs to its end and returns 1.
int ScenarioSession::run(const std::vector<ScenarioCommand>& commands) {
  for (const ScenarioCommand& cmd : commands) {
    line_ = cmd.line;
    if (engine::Status st = execute(cmd); !st) {
      std::fflush(stdout);
      std::printf("%s:%d: %s\n", file_.c_str(), line_, st.message().c_str());
      std::fflush(stdout);
      // The run ends on the script error; what it showed until then is still recorded.
      (void)save_ad_records();
      return 2;
    }
  }
  if (engine::Status saved = save_ad_records(); !saved) {
    std::printf("%s:0: %s\n", file_.c_str(), saved.message().c_str());
    return 2;
  }
  if (options_.summary) std::printf("# %s: %s\n", file_.c_str(), failures_ ? "FAILED" : "ok");
  std::fflush(stdout);
  return failures_ ? 1 : 0;
}

engine::Status ScenarioSession::save_ad_records() {
  if (!options_.ad_records || !program_ || !program_->ad_recorder()) return {};
  return options_.ad_records->append(program_->ad_recorder()->snapshot());
}

// Line numbers found by the parser are dropped, since `line` is where the caller has this text. A
// failed expectation is not returned as an error; it shows in failures().
engine::Status ScenarioSession::run_line(const std::string& text, int line) {
  ParseResult parsed = parse_scenario(text);
  if (parsed.error) return script_error(parsed.error->second);
  line_ = line;
  for (const ScenarioCommand& cmd : parsed.commands) TG_TRY(execute(cmd));
  return {};
}

engine::Status ScenarioSession::run_staged(const std::string& text, const std::string& name) {
  const auto failed = [&](engine::ErrorKind kind, int line, const std::string& message) {
    return engine::make_error(kind, name + ":" + std::to_string(line) + ": " + message);
  };
  ParseResult parsed = parse_scenario(text);
  if (parsed.error)
    return failed(engine::ErrorKind::kInvalidArgument, parsed.error->first, parsed.error->second);
  // Puts the old file name back and leaves staged mode on each way out, errors included.
  // std::exchange saves the old name while putting `name` in its place.
  struct Scope {
    ScenarioSession& s;
    std::string file;
    ~Scope() {
      s.file_ = std::move(file);
      s.staged_ = false;
    }
  } scope{*this, std::exchange(file_, name)};
  staged_ = true;
  for (const ScenarioCommand& cmd : parsed.commands) {
    line_ = cmd.line;
    // A failed expectation leaves execute's status good, so the count tells: 0 before and 1 after
    // turns last_failure_ into the returned error. The failure stays counted in failures_.
    const int failures = failures_;
    if (engine::Status st = execute(cmd); !st) return failed(st.kind(), cmd.line, st.message());
    if (failures_ != failures) return failed(engine::ErrorKind::kInternal, cmd.line, last_failure_);
  }
  return {};
}

std::vector<std::string> ScenarioSession::pressable_buttons() {
  std::vector<std::string> out;
  if (!program_ || !program_->booted()) return out;
  const std::vector<engine::Component*> all = engine().all_components();
  // The component each class name designates (find_component's rule: the first whose object is
  // active in the hierarchy, else the first at all), found in one walk.
  std::map<std::string_view, engine::Component*> active, any;
  // emplace keeps the first entry for a key, so scene order decides between components of one
  // class. With an inactive Timer ahead of an active one, `any` holds the first and `active` the
  // second.
  for (engine::Component* c : all) {
    any.emplace(c->class_name(), c);
    if (c->game_object().active_in_hierarchy()) active.emplace(c->class_name(), c);
  }
  // Every object a field of a designated component names, by that field (the first wins).
  std::map<const engine::GameObject*, std::string> named;
  for (engine::Component* c : all) {
    auto it = active.find(c->class_name());
    // A path starts with a class name, so a component that name does not designate is skipped:
    // such a path could not reach its fields.
    if ((it != active.end() ? it->second : any[c->class_name()]) != c) continue;
    Members m;
    c->reflect(m);
    for (auto& [name, f] : m.fields) {
      if (!f.object) continue;
      // A field without a size counts as one entry, so a single object is still written with an
      // index, as CLASS.FIELD[0].
      const std::size_t n = f.size ? f.size() : 1;
      for (std::size_t i = 0; i < n; ++i)
        if (const engine::GameObject* o = f.object(i))
          named.emplace(o,
                        std::string(c->class_name()) + "." + name + "[" + std::to_string(i) + "]");
    }
  }
  for (engine::Component* c : all) {
    auto* b = dynamic_cast<engine::Button*>(c);
    if (!b || !b->interactable || !b->enabled() || !b->game_object().active_in_hierarchy())
      continue;
    const engine::GameObject& o = b->game_object();
    if (auto it = named.find(&o); it != named.end()) {
      out.push_back(it->second);
      continue;
    }
    // No field names it: its path from the nearest ancestor one names, else from its root.
    std::string steps;
    // Climbs from the button, putting each name in front: if a field names its parent as
    // Timer.failpanel[0], the button HomeButton gives /HomeButton and then
    // Timer.failpanel[0]/HomeButton.
    const engine::GameObject* at = &o;
    for (; at; at = at->parent()) {
      if (at->name().empty() || at->name().find_first_of("/ \t\"#[]") != std::string::npos) break;
      steps.insert(0, "/" + at->name());
      if (at->parent() && named.count(at->parent())) {
        const std::string path = named[at->parent()] + steps;
        // The path must lead back to this very button; with same-named siblings it could name
        // another, and then the button is left out.
        if (find_object(path) == &o) out.push_back(path);
        break;
      }
      if (!at->parent() && find_object(steps) == &o) out.push_back(steps);
    }
  }
  return out;
}

// Has to be worked out before the command runs, as execute does, while the path still names the
// button about to be pressed.
CoinStep ScenarioSession::coin_step(const Args& a) {
  CoinStep step = coin_step_of(a);
  if (a.size() < 2 || (a[0] != "press" && a[0] != "tap")) return step;
  const engine::GameObject* target = find_object(a[1]);
  if (!target) return step;
  // A garage buy button charges for its truck; the shop's coin pack grants the pack.
  if (engine::Component* menu = find_component(engine(), "MianMenu")) {
    Members m;
    menu->reflect(m);
    // Truck numbers start at 0 but the field names are one higher, so truck 1 matches the button
    // in Buy2. Truck 0 is not looked for.
    for (int truck = 1; truck < keys::kTruckCount; ++truck) {
      auto f = m.fields.find("Buy" + std::to_string(truck + 1));
      if (f != m.fields.end() && f->second.object && f->second.object(0) == target)
        step.purchase_truck = truck;
    }
  }
  if (target->name() == "CoinPack") step.grant = engine().settings().get_int("menu.coin_pack");
  return step;
}

void ScenarioSession::fail(const std::string& expected, const std::string& got) {
  ++failures_;
  last_failure_ = "expected " + expected + ", got " + got;
  if (staged_) return;
  std::fflush(stdout);
  std::printf("# FAIL %s:%d: expected %s, got %s\n", file_.c_str(), line_, expected.c_str(),
              got.c_str());
  std::fflush(stdout);
}

// After a failed creation program_ stays null, so the next call tries again. Once a program
// exists, a call just marks the state as touched.
engine::Status ScenarioSession::start_program() {
  if (!program_) {
    ProgramOptions po;
    po.store_path = store_path_;
    po.config_path = options_.config_path;
    po.simulated_utc = true;
    po.record_ads = options_.ad_records != nullptr;
    auto created = Program::create(po);
    if (!created)
      return engine::make_error(created.kind(), "cannot start the program: " + created.message());
    program_ = std::move(created).value();
    // Set before boot, so it is in place for the components boot creates. Capturing `this` holds
    // because the session owns this program and drops it in its destructor.
    program_->engine().set_component_configurer(
        [this](engine::Component& c) { apply_pending_sets(c); });
  }
  state_touched_ = true;
  return {};
}

Program& ScenarioSession::program() {
  assert(program_ && "a command uses the program before start_program()");
  return *program_;
}

engine::Status ScenarioSession::ensure_booted(const char* what) {
  if (!program_ || !program_->booted())
    return script_error(std::string(what) + " needs `boot` first");
  return {};
}

void ScenarioSession::advance_frames(long frames) {
  engine::Engine& e = engine();
  for (long i = 0; i < frames; ++i) {
    // Fed before each step rather than once, so a driver seat that appears during the wait gets
    // its input on the next frame.
    feed_driver();
    e.step(engine::kFrameTicks);
    if (e.app().quit_requested()) {
      std::printf("# the program quit\n");
      return;
    }
  }
}

engine::Status ScenarioSession::execute(const ScenarioCommand& cmd) {
  // Read before the command, so `boot` itself goes unwatched: there is no booted state before it
  // to compare with.
  const bool watched = program_ && program_->booted();
  if (watched) watch_.before(*program_, coin_step(cmd.args));
  press_acted_ = false;
  TG_TRY(execute_command(cmd));
  if (watched) watch_.after(*program_, cmd.args, press_acted_);
  return {};
}

engine::Status ScenarioSession::execute_command(const ScenarioCommand& cmd) {
  const Args& a = cmd.args;
  const std::string& w = a[0];
  // n counts the command word itself, so need(2) asks for one argument and its message says 1.
  auto need = [&](std::size_t n) -> engine::Status {
    if (a.size() < n)
      return script_error("`" + w + "` needs " + std::to_string(n - 1) + " argument(s)");
    return {};
  };
  if (w == "store") return cmd_store(a);
  if (w == "pref") return cmd_pref(a);
  if (w == "set") return cmd_set(a);
  if (w == "sdk") return cmd_sdk(a);
  // Has to stand before the plain `consent` test, which would take these two forms as well.
  // `expect shown` below is placed the same way.
  if (w == "consent" && a.size() >= 2 && (a[1] == "reset" || a[1] == "clear"))
    return cmd_consent_live(a);
  if (w == "consent") return cmd_consent(a);
  if (w == "net") return cmd_net(a);
  if (w == "clock") return cmd_clock(a);
  if (w == "boot") {
    if (program_ && program_->booted()) return script_error("`boot` twice");
    TG_TRY(start_program());
    program().boot();
    return {};
  }
  if (w == "wait" || w == "frames") {
    TG_TRY(need(2));
    const auto v = parse_number(a[1], w == "wait" ? kWaitSeconds : kFrameCount);
    if (!v) return v.error();
    TG_TRY(ensure_booted(w.c_str()));
    // At 60 frames a second `wait 0.5` becomes 30 frames, the same as `frames 30`.
    advance_frames(w == "wait" ? std::lround(*v * 60.0) : std::lround(*v));
    return {};
  }
  if (w == "call") return cmd_call(a);
  if (w == "press") return cmd_press(a);
  if (w == "tap") return cmd_tap(a);
  if (w == "type" || w == "slide") return cmd_type_slide(a);
  if (w == "contact") return cmd_contact(a);
  if (w == "app") return cmd_app(a);
  if (w == "ad") return cmd_ad(a);
  if (w == "banner") return cmd_banner(a);
  if (w == "mark") {
    mark_ = capture_->size();
    next_match_ = mark_;
    return {};
  }
  if (w == "expect" && a.size() >= 2 && a[1] == "shown") return cmd_expect_shown(a);
  if (w == "expect") return cmd_expect(a);
  if (w == "drive") return cmd_drive(a);
  if (w == "inspector") return cmd_inspector(a);
  if (w == "bannerview") return cmd_bannerview(a);
  if (w == "until") return cmd_until(a);
  if (w == "timescale") {
    // Not in the game's own flow: lets a scenario put the engine where a pause or a level end
    // would.
    TG_TRY(need(2));
    const auto v = parse_number(a[1], kTimeScale);
    if (!v) return v.error();
    TG_TRY(start_program());
    engine().time().set_time_scale(static_cast<float>(*v));
    return {};
  }
  if (w == "activate") {
    TG_TRY(need(3));
    TG_TRY(ensure_booted("activate"));
    const auto o = object_of(a[1]);
    if (!o) return o.error();
    // A field set to none is no error for object_of; it gives null, which must be caught before
    // set_active.
    if (!*o) return script_error(a[1] + " is not set");
    const auto on = engine::reflect_detail::parse_bool(a[2]);
    if (!on) return script_error("`activate OBJECT true|false`");
    (*o)->set_active(*on);
    return {};
  }
  if (w == "dump") return cmd_dump(a);
  return script_error("unknown command `" + w + "`");
}

void ScenarioSession::check_invariants() {
  if (!program_) return;
  for (const InvariantFailure& f : watch_.check(*program_, capture_->lines(), store_path_))
    fail(f.expected, f.got);
}

// --- Resolution ---------------------------------------------------------------------------------

engine::Expected<std::unique_ptr<Members>> ScenarioSession::members_of(
    const std::string& class_name) {
  auto m = std::make_unique<Members>([] { engine::Log::info("scenario: reward"); });
  engine::Engine* e = program_ ? &program_->engine() : nullptr;
  TG_TRY(start_program());
  if (!collect_members(e, program().catalog(), class_name, *m)) {
    // The prototype is made just to tell a known class with no live component from an unknown
    // name, and is dropped at once.
    if (auto proto = program().catalog().make_prototype(class_name))
      return script_error("no live " + class_name + " now");
    return script_error("unknown class " + class_name);
  }
  return m;
}

engine::Expected<engine::FieldAccess> ScenarioSession::field_of(const std::string& path) {
  auto parts = split_path(path);
  if (!parts) return script_error("bad object path '" + path + "'");
  auto m = members_of(parts->class_name);
  if (!m) return m.error();
  return find_field(**m, *parts);
}

engine::Expected<engine::GameObject*> ScenarioSession::object_of(const std::string& path) {
  if (path.find('/') != std::string::npos) return child_object_of(path);
  auto parts = split_path(path);
  if (!parts) return script_error("bad object path '" + path + "'");
  auto f = field_of(path);
  if (!f) return f.error();
  if (!f->object) return script_error(path + " does not name an object");
  // A path without an index means entry 0. In a list of 3, index 2 is the last and index 3 is an
  // error. The object returned may still be null.
  const std::size_t i = parts->index.value_or(0);
  if (f->size && i >= f->size())
    return script_error(path + ": index out of range (" + std::to_string(f->size()) + " entries)");
  return f->object(i);
}

void ScenarioSession::apply_pending_sets(engine::Component& c) {
  for (const PendingSet& p : pending_sets_) {
    if (p.class_name != c.class_name()) continue;
    Members m;
    c.reflect(m);
    // A miss prints a note but does not count as a failure. It gives the line kept with the set,
    // since line_ belongs to the command running now.
    if (auto f = find_field(m, p.path); f && f->set && f->set(p.value)) continue;
    std::printf("# %s:%d: setting %s.%s did not apply\n", file_.c_str(), p.line,
                p.class_name.c_str(), p.path.names.empty() ? "" : p.path.names[0].c_str());
  }
}

// --- Entry points -------------------------------------------------------------------------------

int run_scenario_text(const std::string& text, const std::string& file_name,
                      const RunnerOptions& options) {
  // The whole text is parsed before a session exists, so a syntax error on the last line means no
  // command has run.
  ParseResult parsed = parse_scenario(text);
  if (parsed.error) {
    std::printf("%s:%d: %s\n", file_name.c_str(), parsed.error->first,
                parsed.error->second.c_str());
    return 2;
  }
  ScenarioSession session(file_name, options);
  return session.run(parsed.commands);
}

int run_scenario_files(const std::vector<std::string>& files, const RunnerOptions& given) {
  // Copied because ad_records is filled in here. That pointer borrows from `records`, which must
  // outlive the sessions run below.
  RunnerOptions options = given;
  std::unique_ptr<AdRecordsFile> records;
  if (!options.ad_records_path.empty()) {
    auto opened = AdRecordsFile::open(options.ad_records_path);
    if (!opened) {
      std::printf("truckgame: %s\n", opened.message().c_str());
      return 2;
    }
    records = std::move(opened.value());
    options.ad_records = records.get();
  }
  auto file_sink =
      options.log_path.empty() ? nullptr : std::make_shared<engine::FileSink>(options.log_path);
  if (file_sink && !file_sink->ok()) {
    std::printf("truckgame: cannot write the log to %s\n", options.log_path.c_str());
    return 2;
  }
  const int sink_id = file_sink ? engine::Log::add_sink(file_sink) : 0;
  struct DropSink {
    int id;
    ~DropSink() {
      if (id) engine::Log::remove_sink(id);
    }
  } drop{sink_id};
  const int rc = run_files(files, options);
  if (records) {
    if (engine::Status st = records->close(); !st) {
      std::printf("truckgame: %s\n", st.message().c_str());
      return 2;
    }
  }
  return rc;
}

// Codes 0, 1, 0 give 1, while a 2 ends the list at once and later files do not run.
int run_files(const std::vector<std::string>& files, const RunnerOptions& options) {
  int worst = 0;
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    if (!in) {
      std::printf("%s:0: cannot read the scenario file\n", f.c_str());
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const int rc = run_scenario_text(ss.str(), f, options);
    if (rc == 2) return 2;
    worst = std::max(worst, rc);
  }
  return worst;
}

}  // namespace app
