#pragma once
// Whether an object still lives, for callbacks that may reach it after it died: the ads SDK
// delivers load results and ad events whenever they come, and class-wide lists keep entries of an
// object that is gone. The object owns a Liveness; every such callback is wrapped by while_alive,
// which holds the token weakly and does nothing once the object has ended or been destroyed.
#include <memory>
#include <utility>

namespace engine {

class Liveness {
 public:
  // From now on the object's wrapped callbacks do nothing. Calling it again changes nothing; the
  // destructor ends it too.
  void end() { token_.reset(); }
  bool alive() const { return token_ != nullptr; }

  template <class F>
  friend auto while_alive(const Liveness& owner, F fn);

 private:
  std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

// `fn` called with whatever the callback is given, while `owner` lives; nothing after. The wrapper
// keeps no reference that could keep the owner (or anything else) alive.
template <class F>
auto while_alive(const Liveness& owner, F fn) {
  return [token = std::weak_ptr<const char>(owner.token_), fn = std::move(fn)](auto&&... args) {
    if (!token.expired()) fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace engine
