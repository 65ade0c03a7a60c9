/*
 * Builds the command line's grammar on a CLI11 parser whose options write straight into one
 * CliArgs, parses argv into it and hands it to run_cli_args, whose result is the exit code. Help
 * and version requests end here; a refused line is passed on as text in parse_error. After a good
 * parse the code also notes which subcommand was named and which common options stood on the line,
 * because the values alone cannot show that. Checks that span several options are left to
 * run_cli_args.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <utility>

#include "app/cli_args.h"

// Only the grammar of the command line lives here: the parser's templates are the costly part of
// compiling it, so this source includes nothing else of the program.
namespace app {

// Options are bound by reference, so a field whose option is absent keeps its CliArgs default, and
// `a` has to outlive the parse.
int run_cli(int argc, char** argv) {
  CliArgs a;
  CLI::App cli{"truckgame: drive the loaded truck to the finish before the clock runs out"};
  cli.set_version_flag("--version", std::string("truckgame ") + TG_VERSION);
  cli.add_option("--store", a.store,
                 "saved state file (default $XDG_DATA_HOME/truckgame/prefs.sqlite3)");
  cli.add_option("--config", a.config, "settings file (default the shipped config/game.toml)");
  cli.add_option("--log", a.log_path, "also write the log to this file");
  cli.add_option("--ad-records", a.ad_records,
                 "write the ad records of the run (JSON lines) to this file");
  // With no subcommand the command stays kNone, which run_cli_args treats like play.
  cli.require_subcommand(0, 1);
  // The common options may stand before or after the subcommand.
  cli.fallthrough();

  auto* play = cli.add_subcommand("play", "the game in a window (the default)");
  auto* demo = cli.add_subcommand("demo", "headless: the autopilot drives the levels");
  demo->add_option("--levels", a.levels, "levels to drive, e.g. 1-15 or 4");
  demo->add_option("--seconds", a.seconds,
                   "stop after this many simulated seconds (0, the default: no limit)");
  demo->add_option("--driver", a.driver,
                   "who drives: autopilot, keys (the four driving keys, on or off), or aggressive "
                   "(flat out, hard steering)");
  demo->add_flag("--verbose", a.verbose, "print the game's log too");
  play->add_option("--seconds", a.seconds,
                   "close the window after this many seconds (0, the default: no limit; with no "
                   "display: bound for the headless demo)");
  // The same field is bound at three places. `play --seconds 5` is taken by play's own option,
  // while `chaos --seconds 5` falls through to this one. The handle is kept so its count can tell
  // run_cli_args that the option reached the top level, where commands other than play and demo
  // refuse it.
  auto* top_seconds =
      cli.add_option("--seconds", a.seconds,
                     "for play and demo: stop after this many seconds (0, the default: no limit)");
  play->add_flag("--fullscreen", a.fullscreen, "start filling the screen (F11 toggles)");
  // Kept for the same reason: demo has no such flag of its own, so `demo --fullscreen` lands here
  // and is refused later.
  auto* top_fullscreen =
      cli.add_flag("--fullscreen", a.fullscreen, "start filling the screen (F11 toggles)");
  play->add_flag("--no-frame-cap", a.no_frame_cap,
                 "draw as fast as the machine can, not paced to the display");
  for (CLI::App* sub : {play, demo})
    sub->add_option("--record", a.record,
                    "write the session as a scenario to this file (replay: truckgame script FILE)");
  // `script --record f` falls through to this option; run_cli_args needs no handle for it, since a
  // non-empty path already shows it was given.
  cli.add_option("--record", a.record, "write the session as a scenario to this file");
  play->add_flag("--inspector", a.inspector, "open with the ad inspector showing (F1 toggles it)");
  cli.add_flag("--inspector", a.inspector, "open with the ad inspector showing (F1 toggles it)");

  auto* script = cli.add_subcommand(
      "script", "run scenario files; exit 0 all held, 1 some failed, 2 script error");
  script->add_option("files", a.files, "scenario files")->required();

  auto* chaos = cli.add_subcommand(
      "chaos", "seeded random sessions checking the invariants after every step");
  // The three numbers go to 64-bit fields, not to the narrower ones in ChaosOptions, so
  // run_cli_args can check the range before it narrows them. A count of 5000000000 is thus refused
  // as too large and never cut down to an int.
  chaos->add_option("--seeds", a.chaos_seeds, "how many seeds (1 to 1000000)");
  chaos->add_option("--first", a.chaos_first, "the first seed");
  chaos->add_option("--steps", a.chaos_steps, "steps per session (1 to 100000)");
  chaos->add_option("--out", a.chaos.out_dir, "where a failing seed's replay scenario is written");
  chaos->add_flag("--verbose", a.chaos.verbose, "print the log");
  chaos->add_flag("--stop-at-failure", a.chaos.stop_at_failure,
                  "no more seeds after the first that fails");
  chaos
      ->add_option("--store-kind", a.chaos.store_kind,
                   "the saved state of every seed: memory, file (read back after every step) or "
                   "mixed (every third seed on a file)")
      ->check(CLI::IsMember({"memory", "file", "mixed"}));
  chaos
      ->add_option("--thread", a.chaos.thread_mode,
                   "where the simulator finishes loads in every seed: main, worker or free")
      ->check(CLI::IsMember({"main", "worker", "free"}));

  auto* report = cli.add_subcommand(
      "report", "what the ad layer did: figures per format and tier, sessions, a page");
  report->add_option("logs", a.report_logs, "log files written with --log");
  report->add_option("--html", a.report_html, "also write the report as one page with timelines");

  auto* waterfall = cli.add_subcommand(
      "waterfall", "seeded what-if sessions: the tiered waterfall beside one ad unit");
  waterfall->add_option("--sessions", a.waterfall.sessions, "how many sessions");
  waterfall->add_option("--minutes", a.waterfall.minutes, "minutes of play per session");
  // Fill, revenue and latency stay text here; run_cli_args parses them, so their error messages
  // can name the option.
  waterfall->add_option("--fill", a.wf_fill, "fill rate per tier, H=..,M=..,L=.. (0 to 1)");
  waterfall->add_option("--ecpm", a.wf_ecpm,
                        "revenue per 1000 impressions per tier, H=..,M=..,L=..");
  waterfall->add_option("--latency", a.wf_latency, "seconds from request to answer, drawn in A..B");
  waterfall
      ->add_option("--jobs", a.waterfall.jobs,
                   "processes to spread the sessions over (default: one per core)")
      ->check(CLI::Range(0, 1024));
  // The parser's own conversion would turn -1 into the largest seed and clamp a longer number to
  // it without a word.
  waterfall->add_option("--seed", a.waterfall.seed, "the seed; the same seed gives the same table")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // Parsed only to judge the text; the value is dropped and the parser does its own
            // conversion afterwards.
            std::uint64_t seed = 0;
            const char* end = text.data() + text.size();
            const auto [at, ec] = std::from_chars(text.data(), end, seed);
            // An empty string tells the parser the text is valid. from_chars takes no minus sign
            // for an unsigned type, so "-1" fails at once; "12x" stops before the x, so `at` is
            // not `end`; 18446744073709551616 reports out of range.
            if (ec == std::errc() && at == end) return {};
            return "takes a seed from 0 to 18446744073709551615, got '" + text + "'";
          },
          "SEED"));
  // The sessions a worker process plays: FIRST:COUNT (the command starts its workers with it).
  waterfall->add_option("--worker", a.wf_worker)->group("");

  auto* shot = cli.add_subcommand("screenshot", "render one frame of a scene off-screen to a PNG");
  shot->add_option("--scene", a.scene, "menu, garage, levels, gameplay:N, a panel or an ad")
      ->required();
  shot->add_option("--out", a.shot_out, "PNG file")->required();
  shot->add_option("--size", a.shot_size, "the window's size, WxH (default 1280x720)");
  shot->add_flag("--controls", a.list_controls,
                 "also print where each button is (its scenario path and centre)");
  shot->add_flag("--inspector", a.inspector, "with the ad inspector beside the game");

  try {
    // CLI11 reports help, version and real mistakes alike by throwing, so the exit code is what
    // separates them below.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end the parse too, with success.
    if (e.get_exit_code() == 0) return cli.exit(e);
    // Some fields may already be filled at this point. run_cli_args looks at parse_error before
    // anything else and returns 2, so none of them is acted on.
    a.parse_error = e.what();
    return run_cli_args(a);
  }

  // A parsed subcommand converts to true, and at most one can be, so the loop sets the command
  // once or leaves it at kNone.
  const std::pair<CLI::App*, CliCommand> commands[] = {
      {play, CliCommand::kPlay},      {demo, CliCommand::kDemo},
      {script, CliCommand::kScript},  {chaos, CliCommand::kChaos},
      {report, CliCommand::kReport},  {waterfall, CliCommand::kWaterfall},
      {shot, CliCommand::kScreenshot}};
  for (const auto& [sub, command] : commands)
    if (*sub) a.command = command;
  // The count separates an option that was given from one left at its default, even when the given
  // value is empty. The lookup throws for an unknown name and stands outside the try, so these
  // names must match the declarations above.
  a.store_given = cli.get_option("--store")->count() > 0;
  a.config_given = cli.get_option("--config")->count() > 0;
  a.top_seconds_given = top_seconds->count() > 0;
  a.top_fullscreen_given = top_fullscreen->count() > 0;
  return run_cli_args(a);
}

}  // namespace app
