#include "ads/tiers.h"

NextTierEvent::NextTierEvent() : list_(std::make_shared<const List>()) {}

void NextTierEvent::add(const void* target, int operation, std::function<void()> call) {
  std::lock_guard lock(mu_);
  auto next = std::make_shared<List>(*list_);
  next->push_back(Entry{target, operation, std::move(call)});
  list_ = std::move(next);
}

void NextTierEvent::remove(const void* target, int operation) {
  std::lock_guard lock(mu_);
  for (auto it = list_->rbegin(); it != list_->rend(); ++it) {
    if (it->target == target && it->operation == operation) {
      auto next = std::make_shared<List>(*list_);
      next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
      list_ = std::move(next);
      return;
    }
  }
}

void NextTierEvent::raise() const {
  std::shared_ptr<const List> snapshot;
  {
    std::lock_guard lock(mu_);
    snapshot = list_;
  }
  for (const Entry& e : *snapshot)
    if (e.call) e.call();
}

std::size_t NextTierEvent::size() const {
  std::lock_guard lock(mu_);
  return list_->size();
}

void NextTierEvent::clear() {
  std::lock_guard lock(mu_);
  list_ = std::make_shared<const List>();
}
