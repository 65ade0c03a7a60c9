#pragma once
// The eCPM tiers of an ad format: three class-wide flags of which one is true (the current tier),
// the starting tier a group of formats takes from its two settings, and the next-tier events
// through which a failed tier hands over to the next.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

enum class Tier { High = 0, Medium = 1, Low = 2 };

// The three flags of one format, by address.
struct TierFlags {
  bool* high;
  bool* medium;
  bool* low;

  // Whether `t`'s own flag is true, whatever the other two hold: what a tier's handlers test.
  bool is(Tier t) const { return *flag(t); }
  bool* flag(Tier t) const { return t == Tier::High ? high : t == Tier::Medium ? medium : low; }
  // Sets `t`'s flag and clears the other two.
  void enable(Tier t) const {
    *high = t == Tier::High;
    *medium = t == Tier::Medium;
    *low = t == Tier::Low;
  }
  // High, else Medium, else Low: the order in which every operation tests the flags.
  Tier current() const { return *high ? Tier::High : *medium ? Tier::Medium : Tier::Low; }
  bool any() const { return *high || *medium || *low; }
};

// One setting gives Low, Two gives Medium, neither High; One wins when both are set.
constexpr Tier starting_tier(bool one_setting, bool two_setting) {
  return one_setting ? Tier::Low : two_setting ? Tier::Medium : Tier::High;
}

// A list of callbacks identified by (target, operation), safe to use from several threads. A raise
// runs the list as it was when the raise began: it holds that list while it calls, and an edit made
// meanwhile (from a callback or another thread) goes to a copy that replaces it (copy on write).
// With no raise running, an edit changes the list in place and copies no callback.
class NextTierEvent {
 public:
  struct Entry {
    const void* target = nullptr;
    int operation = 0;
    std::function<void()> call;
  };

  NextTierEvent();
  // Appends; the same entry may stand in the list several times.
  void add(const void* target, int operation, std::function<void()> call);
  // Deletes the last entry equal to (target, operation); nothing if there is none.
  void remove(const void* target, int operation);
  // Calls every entry once, in order of addition, on a snapshot taken at the start.
  void raise() const;
  std::size_t size() const;
  void clear();

 private:
  using List = std::vector<Entry>;
  // The list to edit, with mu_ held: the current one if no raise holds it, else a copy of it.
  List& writable();

  // Guards list_ and every copy or release of it, so use_count() is exact under the lock.
  mutable std::mutex mu_;
  std::shared_ptr<List> list_;
};
