#include "ads/tiers.h"

NextTierEvent::NextTierEvent() : list_(std::make_shared<List>()) {}

NextTierEvent::List& NextTierEvent::writable() {
  if (list_.use_count() != 1) list_ = std::make_shared<List>(*list_);
  return *list_;
}

void NextTierEvent::add(const void* target, int operation, std::function<void()> call) {
  std::lock_guard lock(mu_);
  writable().push_back(Entry{target, operation, std::move(call)});
}

void NextTierEvent::remove(const void* target, int operation) {
  std::lock_guard lock(mu_);
  for (auto it = list_->rbegin(); it != list_->rend(); ++it) {
    if (it->target == target && it->operation == operation) {
      const auto index = std::distance(it, list_->rend()) - 1;
      List& list = writable();
      list.erase(list.begin() + index);
      return;
    }
  }
}

void NextTierEvent::raise() const {
  // The snapshot is taken and let go under the lock: an edit that then finds the list unshared
  // changes it in place, and the lock orders this raise's reads before that edit.
  struct Snapshot {
    std::mutex& mu;
    std::shared_ptr<const List> list;
    Snapshot(std::mutex& m, const std::shared_ptr<List>& l) : mu(m) {
      std::lock_guard lock(mu);
      list = l;
    }
    ~Snapshot() {
      std::lock_guard lock(mu);
      list.reset();
    }
  };
  const Snapshot snapshot(mu_, list_);
  for (const Entry& e : *snapshot.list)
    if (e.call) e.call();
}

std::size_t NextTierEvent::size() const {
  std::lock_guard lock(mu_);
  return list_->size();
}

void NextTierEvent::clear() {
  std::lock_guard lock(mu_);
  if (list_.use_count() == 1)
    list_->clear();
  else
    list_ = std::make_shared<List>();
}
