// Next-tier events: append, remove the last equal entry, raise in order on a snapshot; and the
// lists updated from several threads at once without a lost update.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ads/tiers.h"

namespace {

// Records which entry ran, by a label.
struct Recorder {
  std::vector<std::string> calls;
  std::function<void()> note(std::string label) {
    return [this, label] { calls.push_back(label); };
  }
};

constexpr int kOpA = 1;
constexpr int kOpB = 2;
const int kTargetX = 0, kTargetY = 0;  // two distinct addresses

TEST(NextTierEvent, RaiseCallsEveryEntryOnceInOrderOfAddition) {
  NextTierEvent e;
  Recorder r;
  e.add(&kTargetX, kOpA, r.note("x/a"));
  e.add(&kTargetY, kOpA, r.note("y/a"));
  e.add(&kTargetX, kOpB, r.note("x/b"));
  e.raise();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"x/a", "y/a", "x/b"}));
  EXPECT_EQ(e.size(), 3u);  // raising leaves the list as it was
}

TEST(NextTierEvent, RaisingAnEmptyEventDoesNothing) {
  NextTierEvent e;
  e.raise();
  EXPECT_EQ(e.size(), 0u);
}

TEST(NextTierEvent, RemoveDeletesTheLastEqualEntryOnly) {
  struct Case {
    const char* name;
    std::vector<std::pair<const void*, int>> adds;  // entry i is labelled by its index
    std::pair<const void*, int> removed;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {"absent entry: unchanged", {{&kTargetX, kOpA}}, {&kTargetY, kOpA}, {"0"}},
      {"same target, other operation: unchanged", {{&kTargetX, kOpA}}, {&kTargetX, kOpB}, {"0"}},
      {"empty list", {}, {&kTargetX, kOpA}, {}},
      {"added twice, removed once: one left",
       {{&kTargetX, kOpA}, {&kTargetX, kOpA}},
       {&kTargetX, kOpA},
       {"0"}},
      {"the last of three equal entries goes",
       {{&kTargetX, kOpA}, {&kTargetY, kOpA}, {&kTargetX, kOpA}, {&kTargetY, kOpB}},
       {&kTargetX, kOpA},
       {"0", "1", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextTierEvent e;
    Recorder r;
    for (std::size_t i = 0; i < c.adds.size(); ++i)
      e.add(c.adds[i].first, c.adds[i].second, r.note(std::to_string(i)));
    e.remove(c.removed.first, c.removed.second);
    EXPECT_EQ(e.size(), c.left.size());
    e.raise();
    EXPECT_EQ(r.calls, c.left);
  }
}

TEST(NextTierEvent, ARaiseRunsTheListAsItWasWhenItStarted) {
  NextTierEvent e;
  Recorder r;
  // The first entry adds a new one and removes the second; both changes wait for the next raise.
  e.add(&kTargetX, kOpA, [&] {
    r.calls.push_back("first");
    e.add(&kTargetY, kOpB, r.note("added during raise"));
    e.remove(&kTargetY, kOpA);
  });
  e.add(&kTargetY, kOpA, r.note("second"));
  e.raise();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "second"}));
  r.calls.clear();
  e.remove(&kTargetX, kOpA);
  e.raise();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"added during raise"}));
}

// A callable that counts the copies made of it.
struct Counted {
  int* copies;
  explicit Counted(int* c) : copies(c) {}
  Counted(Counted&&) noexcept = default;
  Counted& operator=(Counted&&) noexcept = default;
  Counted(const Counted& o) : copies(o.copies) { ++*copies; }
  Counted& operator=(const Counted& o) {
    copies = o.copies;
    ++*copies;
    return *this;
  }
  void operator()() const {}
};

TEST(NextTierEvent, EditsCopyTheListOnlyWhileARaiseHoldsIt) {
  NextTierEvent e;
  int copies = 0;
  for (int i = 0; i < 4; ++i) e.add(&kTargetX, kOpA, Counted(&copies));
  copies = 0;
  e.add(&kTargetY, kOpA, Counted(&copies));
  e.remove(&kTargetX, kOpA);
  e.raise();
  e.remove(&kTargetY, kOpA);
  EXPECT_EQ(copies, 0) << "an unshared list is edited in place";

  // During a raise the list is held: the edit goes to one copy of the three entries left.
  e.add(&kTargetY, kOpB, [&] { e.remove(&kTargetX, kOpA); });
  copies = 0;
  e.raise();
  EXPECT_EQ(copies, 3);
  EXPECT_EQ(e.size(), 3u);
}

// A raise on another thread keeps the list it began with while this thread edits; TSan checks that
// the in-place edits after it never race with its reads.
TEST(NextTierEvent, ARaiseOnAnotherThreadKeepsItsListWhileThisThreadEdits) {
  NextTierEvent e;
  std::atomic<int> stage{0};
  std::vector<std::string> ran;  // written by the raiser only, read after join
  e.add(&kTargetX, kOpA, [&] {
    ran.push_back("first");
    stage = 1;
    while (stage.load() != 2) std::this_thread::yield();
  });
  e.add(&kTargetY, kOpA, [&] { ran.push_back("second"); });
  std::thread raiser([&] { e.raise(); });
  while (stage.load() != 1) std::this_thread::yield();
  e.remove(&kTargetY, kOpA);
  e.add(&kTargetY, kOpB, [&] { ran.push_back("added meanwhile"); });
  stage = 2;
  raiser.join();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  // Unshared again: these edit in place, and the next raise sees them.
  e.remove(&kTargetX, kOpA);
  ran.clear();
  e.raise();
  EXPECT_EQ(ran, std::vector<std::string>{"added meanwhile"});
}

// Several writers add and remove their own entries while another thread raises; every update
// must land. The thread-sanitizer build runs this too.
TEST(NextTierEvent, ConcurrentUpdatesLoseNothing) {
  constexpr int kWriters = 8;
  constexpr int kRounds = 200;
  NextTierEvent e;
  std::vector<int> targets(kWriters);
  std::vector<std::atomic<int>> hits(kWriters);
  std::atomic<bool> writing{true};

  std::thread raiser([&] {
    while (writing.load()) e.raise();
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      auto hit = [&hits, w] { hits[w].fetch_add(1, std::memory_order_relaxed); };
      // Each round: add twice, remove once; one entry per round stays.
      for (int i = 0; i < kRounds; ++i) {
        e.add(&targets[w], kOpA, hit);
        e.add(&targets[w], kOpA, hit);
        e.remove(&targets[w], kOpA);
      }
    });
  }
  for (auto& t : writers) t.join();
  writing = false;
  raiser.join();

  EXPECT_EQ(e.size(), static_cast<std::size_t>(kWriters * kRounds));
  for (auto& h : hits) h = 0;
  e.raise();
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(hits[w].load(), kRounds) << "writer " << w;

  // And back to empty, again from all writers at once.
  writers.clear();
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kRounds; ++i) e.remove(&targets[w], kOpA);
    });
  }
  for (auto& t : writers) t.join();
  EXPECT_EQ(e.size(), 0u);
}

}  // namespace
