// What the window costs the machine, measured whole-process by the kernel under the software
// renderer: CPU use of the menu and of level 1 with the frame cap on, beside the same screens
// uncapped in the same run (getrusage of this process, every thread, over the window loop); and
// the peak memory of `truckgame play --seconds 10` as a separate process (GNU time's figure), on
// an X display and on SDL's off-screen driver, beside the headless demo's. The window rows need an
// X display
// (`make bench` starts a virtual one when there is none).
#ifdef TG_HAVE_RENDER
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/screenshot.h"
#include "render/window.h"

extern char** environ;

namespace {

constexpr double kWindowSeconds = 8;

double cpu_seconds(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool have_x_display() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

struct WindowCost {
  double cpu_percent = 0;  // of one core
  double fps = 0;
  std::string pacing;
};

// `screen` staged in a real window, then the window loop for kWindowSeconds.
bool measure_window(const std::string& screen, bool frame_cap, WindowCost& out,
                    std::string& error) {
  render::FrontendOptions front;
  front.sound = false;
  front.vsync = frame_cap;
  auto created = app::ShotSession::create({}, front);
  if (!created) {
    error = created.message();
    return false;
  }
  const std::unique_ptr<app::ShotSession> session = std::move(created).value();
  if (const engine::Status staged = session->stage(screen); !staged) {
    error = staged.message();
    return false;
  }
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  const auto t0 = std::chrono::steady_clock::now();
  const render::WindowRun run =
      render::run_window(session->front(), {.seconds = kWindowSeconds, .frame_cap = frame_cap});
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  getrusage(RUSAGE_SELF, &after);
  out.cpu_percent = 100 * (cpu_seconds(after) - cpu_seconds(before)) / wall;
  out.fps = static_cast<double>(run.frames) / run.seconds;
  out.pacing = std::string(render::to_string(run.pacing));
  return true;
}

void window_cpu(benchmark::State& state, const std::string& screen) {
  if (!have_x_display()) {
    state.SkipWithError("needs an X display (run under xvfb-run -a)");
    return;
  }
  // The software renderer, as on the machines the cap is for.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  WindowCost capped, uncapped;
  std::string error;
  for (auto _ : state) {
    if (!measure_window(screen, true, capped, error) ||
        !measure_window(screen, false, uncapped, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["cpu_capped_pct"] = capped.cpu_percent;
  state.counters["cpu_uncapped_pct"] = uncapped.cpu_percent;
  state.counters["fps_capped"] = capped.fps;
  state.counters["fps_uncapped"] = uncapped.fps;
  state.counters["x_uncapped"] = capped.cpu_percent / uncapped.cpu_percent;
  state.SetLabel(screen + ", " + std::to_string(static_cast<int>(kWindowSeconds)) +
                 " s each, capped (" + capped.pacing + ") vs uncapped");
}

void BM_WindowCpuMenu(benchmark::State& state) {
  window_cpu(state, "menu");
}
BENCHMARK(BM_WindowCpuMenu)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WindowCpuLevel1(benchmark::State& state) {
  window_cpu(state, "gameplay:1");
}
BENCHMARK(BM_WindowCpuLevel1)->Iterations(1)->Unit(benchmark::kSecond);

struct ChildCost {
  double peak_mb = 0;
  double cpu_percent = 0;
};

// Runs the real program with `args` (and `env` added) under GNU time, on a fresh store in a folder
// of its own. The peak is time's: a child started straight from this (large) process would carry
// this process's high-water mark in its own ru_maxrss.
bool run_program(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 ChildCost& out, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("truckgame_bench." + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path report = dir / "time.txt";
  std::vector<std::string> argv{"/usr/bin/time", "-f", "%M %U %S %e", "-o", report.string(),
                                TG_TRUCKGAME_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.insert(argv.end(), {"--store", (dir / "prefs.sqlite3").string()});
  std::vector<std::string> envs{"SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1"};
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  envs.insert(envs.end(), env.begin(), env.end());
  std::vector<char*> a, e;
  for (std::string& s : argv) a.push_back(s.data());
  for (std::string& s : envs) e.push_back(s.data());
  a.push_back(nullptr);
  e.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, a[0], &quiet, nullptr, a.data(), e.data());
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  if (rc != 0 || waitpid(pid, &status, 0) != pid) {
    error = "cannot start /usr/bin/time (the time package)";
    fs::remove_all(dir);
    return false;
  }
  double kb = 0, user = 0, sys = 0, wall = 0;
  std::ifstream in(report);
  in >> kb >> user >> sys >> wall;
  fs::remove_all(dir);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !in || wall <= 0) {
    error = "the program failed: truckgame " + args[0];
    return false;
  }
  out.peak_mb = kb / 1024;
  out.cpu_percent = 100 * (user + sys) / wall;
  return true;
}

void BM_PlayPeakMemory(benchmark::State& state) {
  if (!have_x_display()) {
    state.SkipWithError("needs an X display (run under xvfb-run -a)");
    return;
  }
  ChildCost x, offscreen, demo;
  std::string error;
  for (auto _ : state) {
    if (!run_program({"play", "--seconds", "10"}, {}, x, error) ||
        !run_program({"play", "--seconds", "10"}, {"SDL_VIDEODRIVER=offscreen"}, offscreen,
                     error) ||
        !run_program({"demo", "--levels", "1", "--seconds", "10"}, {}, demo, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["x11_peak_mb"] = x.peak_mb;
  state.counters["offscreen_peak_mb"] = offscreen.peak_mb;
  state.counters["demo_peak_mb"] = demo.peak_mb;
  state.counters["x11_cpu_pct"] = x.cpu_percent;
  state.counters["offscreen_cpu_pct"] = offscreen.cpu_percent;
  state.counters["x_demo"] = std::max(x.peak_mb, offscreen.peak_mb) / demo.peak_mb;
  state.SetLabel("truckgame play --seconds 10 on X and off-screen, beside the headless demo");
}
BENCHMARK(BM_PlayPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
#endif  // TG_HAVE_RENDER
