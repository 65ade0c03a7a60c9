/*
 * Plays each session under both settings and turns the counts into a text table. run_waterfall
 * checks the options and prints; run_waterfall_sessions plays the sessions itself or hands slices
 * of them to child processes, whose output collect gathers. On either route the counts pass
 * through session_lines and add_lines, so that pair is the one format to keep in step. Arrays of
 * three values are in the order High, Medium, Low.
 */
#include "app/waterfall.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "app/ad_report.h"
#include "app/json_line.h"

// POSIX leaves this declaration to the program; spawn passes it on so that workers run in the same
// environment.
extern char** environ;

namespace app {
namespace {

// Indexed like the fill and eCPM arrays. The index 3 that the table gives untiered rows is out of
// range here.
constexpr const char* kTierNames[] = {"High", "Medium", "Low"};

engine::Error bad(std::string why) {
  return engine::make_error(engine::ErrorKind::kInvalidArgument, std::move(why));
}

// The whole text must be a number: "1.5x" and an empty text fail. from_chars also accepts "inf"
// and "nan", which the isfinite test turns away.
std::optional<double> number(std::string_view s) {
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Exact text of a double, so a worker reads back the value the parent holds.
std::string exact(double v) {
  // The shortest form that reads back to the same double needs at most 24 characters, so the
  // conversion cannot run out of room.
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Writes the form parse_tier_values reads, such as "H=0.35,M=0.6,L=0.9".
std::string tier_values_text(const std::array<double, 3>& v) {
  return "H=" + exact(v[0]) + ",M=" + exact(v[1]) + ",L=" + exact(v[2]);
}

// An option that changes how a session plays has to be passed on here, or workers would play other
// sessions than the single-process route does. The slice goes as first:count, so "34:33" means
// sessions 34 to 66 counted from zero.
std::vector<std::string> worker_args(const WaterfallOptions& o, int first, int count) {
  std::vector<std::string> a = {o.program_path, "waterfall",
                                "--worker",     std::to_string(first) + ":" + std::to_string(count),
                                "--sessions",   std::to_string(o.sessions),
                                "--minutes",    exact(o.minutes),
                                "--fill",       tier_values_text(o.fill),
                                "--ecpm",       tier_values_text(o.ecpm),
                                "--seed",       std::to_string(o.seed)};
  // Left out when unset, so that the worker too falls back to the setting's latency.
  if (o.latency) {
    a.push_back("--latency");
    a.push_back(exact(o.latency->first) + ".." + exact(o.latency->second));
  }
  if (!o.config_path.empty()) {
    a.push_back("--config");
    a.push_back(o.config_path);
  }
  return a;
}

// Writes one line for the session itself, then one per row. add_lines tells the two kinds apart by
// the "stopped" field, so a row line must not carry it.
std::string session_lines(int index, const char* config, const WaterfallSession& s) {
  std::string out = JsonLine()
                        .add("session", index)
                        .add("config", config)
                        .add("stopped", s.stopped)
                        .add("why", s.why)
                        .str() +
                    "\n";
  for (const auto& [k, c] : s.rows)
    out += JsonLine()
               .add("session", index)
               .add("config", config)
               .add("layer", k.first)
               .add("tier", std::string_view(&k.second, 1))
               .add("requests", static_cast<long long>(c.requests))
               .add("fills", static_cast<long long>(c.fills))
               .add("impressions", static_cast<long long>(c.impressions))
               .str() +
           "\n";
  return out;
}

// Adds to what the run already holds, so it can be called once per session or once per worker. On
// an error the lines before the bad one stay added, and the callers then drop the run.
engine::Status add_lines(std::string_view text, WaterfallRun& run) {
  while (!text.empty()) {
    const auto nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    // A last line without a newline is still taken whole.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (line.empty()) continue;
    auto obj = JsonObject::parse(line);
    if (!obj)
      return engine::make_error(engine::ErrorKind::kCorrupt, "a worker wrote " + std::string(line));
    const auto config = obj->string("config").value_or("");
    if (config != "tiered" && config != "oneid")
      return engine::make_error(engine::ErrorKind::kCorrupt, "a worker wrote " + std::string(line));
    if (auto stopped = obj->boolean("stopped")) {
      // A session writes this line once per setting, so only the tiered one counts it: 100
      // sessions give 200 such lines and a count of 100. Stops are counted under both settings.
      if (config == "tiered") ++run.sessions;
      if (*stopped) {
        ++run.stopped;
        std::fprintf(stderr, "waterfall: session %.0f (%s) stopped: %s\n",
                     obj->number("session").value_or(-1), config.c_str(),
                     obj->string("why").value_or("").c_str());
      }
      continue;
    }
    const auto tier = obj->string("tier").value_or("-");
    // The first line for a layer and tier creates its row with zero counts.
    WaterfallCounts& c =
        (config == "tiered"
             ? run.tiered
             : run.one_id)[{obj->string("layer").value_or(""), tier.empty() ? '-' : tier[0]}];
    c.requests += static_cast<long long>(obj->number("requests").value_or(0));
    c.fills += static_cast<long long>(obj->number("fills").value_or(0));
    c.impressions += static_cast<long long>(obj->number("impressions").value_or(0));
  }
  return {};
}

// A child process and its slice of the sessions. out is the read end of its pipe, or -1 when there
// is none to read. Nothing closes it on destruction, so copies are harmless and collect does the
// closing.
struct Worker {
  pid_t pid = -1;
  int out = -1;
  std::string text;
  int first = 0, count = 0;
};

// Starts a worker with its stdout on a pipe. Its stderr is left alone, so its messages appear
// beside the parent's.
engine::Status spawn(const WaterfallOptions& o, Worker& w) {
  int fds[2];
  if (::pipe(fds) != 0)
    return engine::make_error(engine::ErrorKind::kIo, std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these out in order: the write end must become stdout before the original
  // descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // argv points into these strings, so they must stay alive and unchanged until posix_spawn
  // returns.
  const std::vector<std::string> args = worker_args(o, w.first, w.count);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The error comes back as the return value rather than in errno. The path is used as given, with
  // no search of PATH.
  const int rc =
      posix_spawn(&w.pid, o.program_path.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's write end is closed next, on success and failure alike. While it stayed open the
  // pipe would never report its end and collect would wait forever.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return engine::make_error(engine::ErrorKind::kUnavailable,
                              "cannot start " + o.program_path + ": " + std::strerror(rc));
  }
  w.out = fds[0];
  return {};
}

// Reads every worker's output to its end, then waits for each; a worker that failed fails all.
engine::Status collect(std::vector<Worker>& workers) {
  // Counts the pipes not yet at their end. Reading comes before waiting because a worker blocked
  // on a full pipe cannot exit, and all pipes are polled together so that none stalls behind
  // another.
  std::size_t open = workers.size();
  while (open > 0) {
    std::vector<pollfd> fds;
    // who[i] is the worker behind fds[i]; both lists are rebuilt each round from the pipes still
    // open.
    std::vector<Worker*> who;
    for (Worker& w : workers)
      if (w.out >= 0) {
        fds.push_back({w.out, POLLIN, 0});
        who.push_back(&w);
      }
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return engine::make_error(engine::ErrorKind::kIo,
                                std::string("poll: ") + std::strerror(errno));
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // A closed pipe with nothing left may report only POLLHUP, and the read that follows then
      // returns 0.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        // Kept as raw text, since a read can end in the middle of a line.
        who[i]->text.append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(who[i]->out);
        who[i]->out = -1;
        --open;
      }
    }
  }
  engine::Status result;
  // Goes on after a failure so that the remaining children are waited for too; the first failure
  // is the one reported.
  for (Worker& w : workers) {
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && result.ok())
      result = engine::make_error(engine::ErrorKind::kInternal,
                                  "the worker for sessions " + std::to_string(w.first + 1) +
                                      " to " + std::to_string(w.first + w.count) + " failed");
  }
  return result;
}

// Four decimals because amounts per session are small: one impression at an eCPM of 12 earns
// 0.012, shown as 0.0120.
std::string money(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

}  // namespace

// Takes the tiers in any order: "L=0.9,H=0.35,M=0.6" gives {0.35, 0.6, 0.9}. An empty text passes
// the loop and fails at the end for want of a High value.
engine::Expected<std::array<double, 3>> parse_tier_values(std::string_view text, double lo,
                                                          double hi) {
  std::array<double, 3> out{};
  std::array<bool, 3> seen{};
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    // The length test comes first, so that item[1] exists and at least one character is left for
    // the value.
    if (item.size() < 3 || item[1] != '=')
      return bad("'" + std::string(item) + "' is not TIER=VALUE");
    const std::string_view tiers = "HML";
    // The position in "HML" is also the tier's index in the result.
    const auto t = tiers.find(item[0]);
    if (t == std::string_view::npos)
      return bad("tier '" + std::string(1, item[0]) + "' is not H, M or L");
    if (seen[t]) return bad("tier " + std::string(1, item[0]) + " given twice");
    const auto v = number(item.substr(2));
    if (!v || *v < lo || *v > hi)
      return bad("'" + std::string(item.substr(2)) + "' is not a number from " + exact(lo) +
                 " to " + exact(hi));
    out[t] = *v;
    seen[t] = true;
  }
  for (std::size_t t = 0; t < 3; ++t)
    if (!seen[t]) return bad(std::string("no value for ") + kTierNames[t]);
  return out;
}

// Splits at the first "..", so "0.2..1.5" gives 0.2 and 1.5. Equal ends are allowed and mean a
// fixed latency.
engine::Expected<std::pair<double, double>> parse_latency_range(std::string_view text) {
  const auto dots = text.find("..");
  if (dots == std::string_view::npos) return bad("'" + std::string(text) + "' is not A..B");
  const auto a = number(text.substr(0, dots));
  const auto b = number(text.substr(dots + 2));
  if (!a || !b || *a < 0 || *b < *a || *b > 3600)
    return bad("'" + std::string(text) + "' is not A..B seconds with 0 <= A <= B <= 3600");
  return std::make_pair(*a, *b);
}

// Plays each session of the slice tiered first, then with one identifier. Stdout carries nothing
// but the JSON lines, because the parent rejects other text. An exit code other than 0 makes the
// parent fail the whole run.
int run_waterfall_worker(const WaterfallOptions& o, int first, int count) {
  for (int i = first; i < first + count; ++i) {
    for (const bool one_id : {false, true}) {
      auto s = play_waterfall_session(o, i, one_id);
      if (!s) {
        std::fprintf(stderr, "truckgame: %s\n", s.message().c_str());
        return 1;
      }
      const std::string lines = session_lines(i, one_id ? "oneid" : "tiered", *s);
      if (std::fwrite(lines.data(), 1, lines.size(), stdout) != lines.size()) return 1;
    }
  }
  // Buffered output may fail only when flushed, so the flush decides whether the worker may report
  // success.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

engine::Expected<WaterfallRun> run_waterfall_sessions(const WaterfallOptions& given) {
  WaterfallOptions o = given;
  if (o.program_path.empty()) o.program_path = "/proc/self/exe";
  // hardware_concurrency may return 0 when the count is unknown; one process is used then.
  int jobs =
      o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Never more processes than sessions, so no slice is empty: 3 sessions on 8 cores run in 3.
  jobs = std::max(1, std::min(jobs, o.sessions));
  WaterfallRun run;
  if (jobs == 1) {
    for (int i = 0; i < o.sessions; ++i)
      for (const bool one_id : {false, true}) {
        auto s = play_waterfall_session(o, i, one_id);
        if (!s) return s.error();
        if (engine::Status st = add_lines(session_lines(i, one_id ? "oneid" : "tiered", *s), run);
            !st)
          return st.error();
      }
    return run;
  }
  // Contiguous slices; the table adds them up in session order whatever the slicing.
  std::vector<Worker> workers(static_cast<std::size_t>(jobs));
  int next = 0;
  for (int j = 0; j < jobs; ++j) {
    Worker& w = workers[static_cast<std::size_t>(j)];
    w.first = next;
    // The first slices take the remainder: 100 sessions over 3 jobs give 34, 33 and 33, starting
    // at 0, 34 and 67.
    w.count = o.sessions / jobs + (j < o.sessions % jobs ? 1 : 0);
    next += w.count;
  }
  engine::Status started;
  // Holds only workers that did start, copied after spawn has filled in the process and pipe. If a
  // later one cannot start, these are still read and waited for before the error is returned.
  std::vector<Worker> running;
  for (Worker& w : workers) {
    started = spawn(o, w);
    if (!started) break;
    running.push_back(w);
  }
  engine::Status done = collect(running);
  if (!started) return started.error();
  if (!done) return done.error();
  // Output is parsed only after each worker has exited with 0, so a partial slice never reaches
  // the sums.
  for (const Worker& w : running)
    if (engine::Status st = add_lines(w.text, run); !st) return st.error();
  return run;
}

std::string waterfall_table(const WaterfallOptions& o, const WaterfallRun& run) {
  std::string out;
  char buf[512];
  // At least 1, so a run without sessions does not divide by zero; a double, so the averages below
  // keep their fractions.
  const double n = std::max(1, run.sessions);
  std::snprintf(buf, sizeof buf, "waterfall what-if: %d sessions of %s minutes, seed %llu\n",
                run.sessions, exact(o.minutes).c_str(), static_cast<unsigned long long>(o.seed));
  out += buf;
  // The temporary strings live until the end of this statement, which keeps their c_str pointers
  // valid during the call.
  std::snprintf(buf, sizeof buf, "fill rate %s   eCPM %s   latency %s\n\n",
                tier_values_text(o.fill).c_str(), tier_values_text(o.ecpm).c_str(),
                o.latency
                    ? (exact(o.latency->first) + ".." + exact(o.latency->second) + " s").c_str()
                    : "the setting's");
  out += buf;
  auto tier_of_row = [](char t) { return t == 'H' ? 0 : t == 'M' ? 1 : t == 'L' ? 2 : 3; };
  // eCPM is paid per 1000 impressions: 250 impressions at 12 earn 3.
  auto revenue = [&](char tier, long long impressions) {
    const int t = tier_of_row(tier);
    // Requests outside the tiered layer are paid at the Low rate they are filled at.
    return static_cast<double>(impressions) * o.ecpm[static_cast<std::size_t>(t < 3 ? t : 2)] /
           1000.0;
  };
  struct Sum {
    WaterfallCounts c;
    double revenue = 0;
  };
  auto by_tier = [&](const WaterfallRows& rows) {
    std::array<Sum, 5> s{};  // High, Medium, Low, untiered, total
    for (const auto& [k, c] : rows) {
      const int t = tier_of_row(k.second);
      // Each row goes into its own tier, at most index 3, and into the total at index 4.
      for (int i : {t, 4}) {
        s[static_cast<std::size_t>(i)].c.requests += c.requests;
        s[static_cast<std::size_t>(i)].c.fills += c.fills;
        s[static_cast<std::size_t>(i)].c.impressions += c.impressions;
        s[static_cast<std::size_t>(i)].revenue += revenue(k.second, c.impressions);
      }
    }
    return s;
  };
  const auto a = by_tier(run.tiered);
  const auto b = by_tier(run.one_id);
  std::snprintf(buf, sizeof buf, "%-10s | %-58s | %-58s\n", "", "tiered, as configured",
                "one identifier (every group at Low)");
  out += buf;
  std::snprintf(buf, sizeof buf, "%-10s | %9s %9s %11s %12s %12s | %9s %9s %11s %12s %12s\n",
                "per tier", "requests", "fills", "impressions", "revenue", "per 1000", "requests",
                "fills", "impressions", "revenue", "per 1000");
  out += buf;
  const char* names[] = {"High", "Medium", "Low", "not tiered", "total"};
  for (std::size_t i = 0; i < 5; ++i) {
    // The untiered line is dropped only when neither setting made such requests, so both halves of
    // the table keep the same lines.
    if (i == 3 && a[3].c.requests == 0 && b[3].c.requests == 0) continue;
    std::snprintf(buf, sizeof buf,
                  "%-10s | %9.2f %9.2f %11.2f %12s %12s | %9.2f %9.2f %11.2f %12s %12s\n", names[i],
                  a[i].c.requests / n, a[i].c.fills / n, a[i].c.impressions / n,
                  money(a[i].revenue / n).c_str(), money(a[i].revenue / n * 1000).c_str(),
                  b[i].c.requests / n, b[i].c.fills / n, b[i].c.impressions / n,
                  money(b[i].revenue / n).c_str(), money(b[i].revenue / n * 1000).c_str());
    out += buf;
  }
  out +=
      "(requests, fills, impressions and revenue per session; per 1000: revenue per 1000 "
      "sessions)\n\n";
  // Where the revenue comes from.
  std::snprintf(buf, sizeof buf, "%-24s %-6s | %11s %12s | %11s %12s\n", "per format", "tier",
                "impressions", "revenue", "impressions", "revenue");
  out += buf;
  // Joins the two settings by layer and tier; a row known to only one of them shows zeros for the
  // other.
  std::map<std::pair<std::string, char>, std::pair<WaterfallCounts, WaterfallCounts>> both;
  for (const auto& [k, c] : run.tiered) both[k].first = c;
  for (const auto& [k, c] : run.one_id) both[k].second = c;
  // Follows the order of layer_formats() rather than the map's. Untiered rows are not looked up,
  // so these lines can add up to less than the total above.
  for (const LayerFormat& f : layer_formats())
    for (const char t : {'H', 'M', 'L'}) {
      auto it = both.find({std::string(f.code), t});
      if (it == both.end()) continue;
      const auto& [x, y] = it->second;
      std::snprintf(buf, sizeof buf, "%-24s %-6s | %11.2f %12s | %11.2f %12s\n",
                    std::string(f.name).c_str(), kTierNames[tier_of_row(t)], x.impressions / n,
                    money(revenue(t, x.impressions) / n).c_str(), y.impressions / n,
                    money(revenue(t, y.impressions) / n).c_str());
      out += buf;
    }
  out += "\n";
  // With no tiered revenue there is nothing to divide by, so the line is left out.
  if (a[4].revenue > 0) {
    std::snprintf(buf, sizeof buf,
                  "one identifier earns %.1f%% of the tiered waterfall's revenue\n",
                  100.0 * b[4].revenue / a[4].revenue);
    out += buf;
  }
  // Each session is played under two settings, hence twice the session count.
  std::snprintf(buf, sizeof buf, "sessions the autopilot could not carry to their end: %d of %d\n",
                run.stopped, 2 * run.sessions);
  out += buf;
  return out;
}

// Bad options return 2 before anything is played. The minutes test is written as !(x > 0) so that
// a NaN fails it as well.
int run_waterfall(const WaterfallOptions& o) {
  if (o.sessions < 1 || o.sessions > 1000000 || !(o.minutes > 0) || o.minutes > 24 * 60) {
    std::fprintf(
        stderr,
        "truckgame: --sessions takes 1 to 1000000 and --minutes more than 0 and at most 1440\n");
    return 2;
  }
  const auto t0 = std::chrono::steady_clock::now();
  auto run = run_waterfall_sessions(o);
  if (!run) {
    std::fprintf(stderr, "truckgame: %s\n", run.message().c_str());
    return 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::fputs(waterfall_table(o, *run).c_str(), stdout);
  // Works out the process count by the same rule as run_waterfall_sessions; the two must change
  // together for the line below to be true.
  const int jobs =
      o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Printed apart from the table, whose text must not vary with the time taken. 100 sessions of 10
  // minutes make 2000 simulated minutes.
  std::printf(
      "wall time %.1f s for %d sessions x 2 settings (%.0f simulated minutes) across %d "
      "process(es)\n",
      wall, run->sessions, 2 * run->sessions * o.minutes, std::max(1, std::min(jobs, o.sessions)));
  return 0;
}

}  // namespace app
