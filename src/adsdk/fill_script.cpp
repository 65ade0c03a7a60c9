/*
 * Hands out one letter per load request, from the unit's own pattern if it has one and otherwise
 * from the shared pattern. The shared pattern keeps a separate position for each unit, so units
 * following it do not use up each other's letters.
 */
#include "adsdk/fill_script.h"

namespace adsdk {

bool FillScript::set(std::string_view unit, std::string_view pattern) {
  if (pattern.empty() || pattern.find_first_not_of(kLetters) != std::string_view::npos) {
    return false;
  }
  if (unit == kAnyUnit) {
    any_pattern_ = std::string(pattern);
    // Restarts the followers of the shared pattern; units with their own pattern keep their
    // position.
    any_used_.clear();
  } else {
    own_.insert_or_assign(std::string(unit), Script{std::string(pattern), 0});
  }
  return true;
}

std::map<std::string, std::string, std::less<>> FillScript::unit_patterns() const {
  std::map<std::string, std::string, std::less<>> out;
  for (const auto& [unit, script] : own_) out.emplace(unit, script.pattern);
  return out;
}

FillLetter FillScript::next(const std::string& unit) {
  if (auto it = own_.find(unit); it != own_.end()) return take(it->second.pattern, it->second.used);
  return take(any_pattern_, any_used_[unit]);
}

// Needs a non-empty pattern, which set and the default "F" guarantee. With "FN" the calls give F,
// N, N and so on, while used stops at 2.
FillLetter FillScript::take(const std::string& pattern, std::size_t& used) {
  const char letter = used < pattern.size() ? pattern[used] : pattern.back();
  if (used < pattern.size()) ++used;  // past the end the last letter repeats
  return static_cast<FillLetter>(letter);
}

}  // namespace adsdk
