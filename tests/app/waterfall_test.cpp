// The waterfall what-if: its option texts, and the same seed giving the same table whether the
// sessions run in this process or across worker processes of the real program.
#include "app/waterfall.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(Waterfall, TierValuesNameEveryTierOnceWithinTheirRange) {
  auto ok = parse_tier_values("L=0.9,H=0.35,M=0.6", 0, 1);
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(*ok, (std::array<double, 3>{0.35, 0.6, 0.9}));
  struct Case {
    const char* text;
    const char* says;
  } bad[] = {
      {"H=0.35,M=0.6", "no value for Low"},
      {"H=0.35,M=0.6,L=0.9,H=0.1", "given twice"},
      {"H=1.5,M=0.6,L=0.9", "not a number from 0 to 1"},
      {"H=nan,M=0.6,L=0.9", "not a number"},
      {"X=0.1,M=0.6,L=0.9", "is not H, M or L"},
      {"H0.1,M=0.6,L=0.9", "not TIER=VALUE"},
      {"", "no value for High"},
  };
  for (const Case& c : bad) {
    auto r = parse_tier_values(c.text, 0, 1);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.message().find(c.says), std::string::npos) << c.text << ": " << r.message();
  }
  auto latency = parse_latency_range("0.2..1.5");
  ASSERT_TRUE(latency.ok());
  EXPECT_EQ(*latency, std::make_pair(0.2, 1.5));
  for (const char* t : {"1.5..0.2", "-1..2", "0.2", "a..b", "0..4000"})
    EXPECT_FALSE(parse_latency_range(t).ok()) << t;
}

WaterfallOptions small_run(std::uint64_t seed, int jobs) {
  WaterfallOptions o;
  o.sessions = 2;
  o.minutes = 0.5;
  o.seed = seed;
  o.jobs = jobs;
  o.latency = std::make_pair(0.1, 1.2);
  o.config_path = std::string(TG_SOURCE_DIR) + "/config/game.toml";
  o.program_path = TG_TRUCKGAME_BIN;
  return o;
}

std::string table(const WaterfallOptions& o) {
  auto run = run_waterfall_sessions(o);
  EXPECT_TRUE(run.ok()) << (run.ok() ? "" : run.message());
  if (!run.ok()) return {};
  EXPECT_EQ(run->sessions, o.sessions);
  return waterfall_table(o, *run);
}

TEST(Waterfall, TheSameSeedGivesTheSameTableInOneProcessOrAcrossWorkers) {
  const std::string here = table(small_run(7, 1));
  const std::string spread = table(small_run(7, 2));
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(here, spread);
  // The seed decides the fills: another one gives another table.
  EXPECT_NE(here, table(small_run(8, 2)));
  // Requests were made and answered on both sides.
  EXPECT_NE(here.find("total"), std::string::npos);
}

TEST(Waterfall, AWorkerThatCannotStartFailsTheRun) {
  WaterfallOptions o = small_run(7, 2);
  o.program_path = "/nonexistent/truckgame";
  auto run = run_waterfall_sessions(o);
  EXPECT_FALSE(run.ok());
}

}  // namespace
}  // namespace app
