#pragma once
// The fill script: per ad unit, a pattern of letters consumed one per load request of that unit,
// the last letter repeating. Units without a pattern of their own follow the pattern of "*".
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace adsdk {

enum class FillLetter : char {
  kFill = 'F',    // an ad
  kNoFill = 'N',  // error "No fill."
  kEmpty = 'E',   // neither ad nor error (banners: no callback at all)
  kDouble = 'D',  // an ad whose completion is delivered twice
};

class FillScript {
 public:
  static constexpr std::string_view kAnyUnit = "*";
  static constexpr std::string_view kLetters = "FNED";

  // Replaces the pattern of `unit` (or of "*"), starting it from its first letter for every unit
  // it applies to. Returns false, changing nothing, for an empty pattern or an unknown letter.
  bool set(std::string_view unit, std::string_view pattern);

  // The patterns as set: that of "*" and those of single units (for recording a session).
  const std::string& any_pattern() const { return any_pattern_; }
  std::map<std::string, std::string, std::less<>> unit_patterns() const;

  // The letter for the next load request of `unit`.
  FillLetter next(const std::string& unit);

 private:
  struct Script {
    std::string pattern;
    std::size_t used = 0;
  };
  static FillLetter take(const std::string& pattern, std::size_t& used);

  std::string any_pattern_ = "F";
  std::map<std::string, std::size_t, std::less<>> any_used_;
  std::map<std::string, Script, std::less<>> own_;
};

}  // namespace adsdk
