#pragma once
// Lists a component's fields and operations by name so that the scenario runner (and the dump
// commands) can read, set and call them: `MianMenu.R_Num`, `ui.Levelbtn[5]`, `call
// MianMenu.Select_Level 3`. Each controller's reflect() names its own members; nothing else
// about the runner leaks into game code.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/status.h"

namespace engine {

// Text form of an enumeration for reflection; specialise with `to` and `from`.
template <class E>
struct EnumText;

struct FieldAccess {
  std::function<std::string()> get;                // the value as text
  std::function<bool(const std::string&)> set;     // parse and store; false on bad text
  std::function<bool(const std::string&)> equals;  // the value equals this text's value
  std::function<std::size_t()> size;               // element count of an array field
  std::function<GameObject*(std::size_t)> object;  // the object a reference field names
  std::function<void(class Reflector&)> record;    // nested fields of a record
};

struct OpAccess {
  bool takes_arg = false;
  // Calls the operation; an error when the argument does not parse.
  std::function<Status(const std::string& arg)> call;
};

// The callback type of operations that take a reward callback.
using Callback = std::function<void()>;

class Reflector {
 public:
  virtual ~Reflector() = default;
  virtual void add_field(std::string_view name, FieldAccess access) = 0;
  virtual void add_op(std::string_view name, OpAccess access) = 0;
  // The callback handed to operations that take one (the runner's writes a log line).
  virtual Callback make_callback() { return {}; }

  template <class T>
  void field(std::string_view name, T& ref);
  template <class T>
  void field(std::string_view name, std::vector<T>& ref);
  void record(std::string_view name, std::function<void(Reflector&)> fields) {
    FieldAccess a;
    a.record = std::move(fields);
    add_field(name, std::move(a));
  }
  template <class F>
  void op(std::string_view name, F fn);
};

namespace reflect_detail {

template <class T>
constexpr bool is_component_ptr =
    std::is_pointer_v<T>&& std::is_base_of_v<Component, std::remove_pointer_t<T>>;

std::string float_text(float v);
std::optional<std::int64_t> parse_int(std::string_view s);
std::optional<float> parse_float(std::string_view s);
std::optional<bool> parse_bool(std::string_view s);

template <class T>
std::string to_text(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v ? "true" : "false";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_floating_point_v<T>) {
    return float_text(static_cast<float>(v));
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(v);
  } else if constexpr (std::is_enum_v<T>) {
    return EnumText<T>::to(v);
  } else if constexpr (std::is_same_v<T, GameObject*>) {
    return v ? v->name() : "null";
  } else if constexpr (is_component_ptr<T>) {
    return v ? v->game_object().name() : "null";
  } else {
    static_assert(sizeof(T) == 0, "no text form for this field type");
  }
}

template <class T>
std::optional<T> from_text(const std::string& s) {
  if constexpr (std::is_same_v<T, bool>) {
    return parse_bool(s);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return s;
  } else if constexpr (std::is_floating_point_v<T>) {
    // A field holds a finite number: nan or an infinity would poison every sum it enters.
    auto f = parse_float(s);
    return f && std::isfinite(*f) ? std::optional<T>(static_cast<T>(*f)) : std::nullopt;
  } else if constexpr (std::is_integral_v<T>) {
    auto i = parse_int(s);
    if (!i || *i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        *i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
      return std::nullopt;
    return static_cast<T>(*i);
  } else if constexpr (std::is_enum_v<T>) {
    return EnumText<T>::from(s);
  } else {
    return std::nullopt;  // references are not set from text
  }
}

template <class T>
GameObject* object_of(const T& v) {
  if constexpr (std::is_same_v<T, GameObject*>) {
    return v;
  } else if constexpr (is_component_ptr<T>) {
    return v ? &v->game_object() : nullptr;
  } else {
    return nullptr;
  }
}

template <class T>
struct FnTraits : FnTraits<decltype(&T::operator())> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> {
  static constexpr std::size_t arity = sizeof...(A);
  using Args = std::tuple<std::decay_t<A>...>;
  using Result = R;
};

// Runs an operation; one with a result writes it as the line "OPERATION: VALUE", whichever
// class it belongs to.
template <class F, class... A>
void call_and_report(const std::string& name, F& fn, A&&... args) {
  using R = decltype(fn(std::forward<A>(args)...));
  if constexpr (std::is_void_v<R>) {
    fn(std::forward<A>(args)...);
  } else {
    const R result = fn(std::forward<A>(args)...);
    Log::info(name + ": " + to_text(result));
  }
}
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> : FnTraits<R (C::*)(A...) const> {};

}  // namespace reflect_detail

template <class T>
void Reflector::field(std::string_view name, T& ref) {
  using namespace reflect_detail;
  FieldAccess a;
  a.get = [&ref] { return to_text(ref); };
  if constexpr (!std::is_pointer_v<T>) {
    a.set = [&ref](const std::string& s) {
      auto v = from_text<T>(s);
      if (!v) return false;
      ref = *v;
      return true;
    };
    a.equals = [&ref](const std::string& s) {
      auto v = from_text<T>(s);
      if (!v) return false;
      if constexpr (std::is_floating_point_v<T>) {
        return std::fabs(*v - ref) <= 1e-4 * std::max<double>(1.0, std::fabs(ref));
      } else {
        return *v == ref;
      }
    };
  } else {
    a.object = [&ref](std::size_t i) { return i == 0 ? object_of(ref) : nullptr; };
    a.size = [] { return std::size_t{1}; };
  }
  add_field(name, std::move(a));
}

template <class T>
void Reflector::field(std::string_view name, std::vector<T>& ref) {
  using namespace reflect_detail;
  FieldAccess a;
  a.size = [&ref] { return ref.size(); };
  a.get = [&ref] {
    std::string out = "[";
    for (std::size_t i = 0; i < ref.size(); ++i) {
      if (i) out += ", ";
      if constexpr (std::is_same_v<T, bool>) {
        out += ref[i] ? "true" : "false";
      } else {
        out += to_text(ref[i]);
      }
    }
    return out + "]";
  };
  if constexpr (std::is_pointer_v<T>)
    a.object = [&ref](std::size_t i) { return i < ref.size() ? object_of(ref[i]) : nullptr; };
  add_field(name, std::move(a));
}

template <class F>
void Reflector::op(std::string_view name, F fn) {
  using namespace reflect_detail;
  using Traits = FnTraits<F>;
  OpAccess a;
  if constexpr (Traits::arity == 0) {
    a.call = [fn, n = std::string(name)](const std::string&) mutable -> Status {
      call_and_report(n, fn);
      return {};
    };
  } else {
    static_assert(Traits::arity == 1, "operations take at most one argument");
    using Arg = std::tuple_element_t<0, typename Traits::Args>;
    a.takes_arg = true;
    if constexpr (std::is_same_v<Arg, Callback>) {
      a.takes_arg = false;
      a.call = [fn, this, n = std::string(name)](const std::string&) mutable -> Status {
        call_and_report(n, fn, make_callback());
        return {};
      };
    } else {
      a.call = [fn, n = std::string(name)](const std::string& s) mutable -> Status {
        auto v = from_text<Arg>(s);
        if (!v) return make_error(ErrorKind::kInvalidArgument, "bad argument '" + s + "'");
        call_and_report(n, fn, *v);
        return {};
      };
    }
  }
  add_op(name, std::move(a));
}

}  // namespace engine
