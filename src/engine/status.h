#pragma once
// The one error type of the engine and the app: a runtime failure (store, settings, scenario
// files, command line, window, SDK set-up) is a value carrying a kind and a message, returned to
// the caller, never an out-parameter and never an exception. `Status` is success or an Error;
// `Expected<T>` is a T or an Error. Programmer errors still assert.
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

enum class ErrorKind {
  kInvalidArgument,  // a value outside what the input may hold (a bad number, an unknown key)
  kNotFound,         // a file, key or object that is not there
  kIo,               // the file system or the database refused (full disk, permissions)
  kCorrupt,          // stored data that fails its own checks
  kBusy,             // another process holds what we need (a store's lock)
  kUnavailable,      // a facility this machine or build lacks (no display, no renderer)
  kInternal,         // anything else that went wrong at run time
};

const char* error_kind_name(ErrorKind kind);

struct Error {
  ErrorKind kind = ErrorKind::kInternal;
  std::string message;
};

inline Error make_error(ErrorKind kind, std::string message) {
  return {kind, std::move(message)};
}

class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error error) : error_(std::move(error)) {}  // NOLINT: implicit, as `return error;` reads
  static Status ok_status() { return {}; }

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  // Asking a success for its error is a programmer error.
  const Error& error() const {
    assert(error_ && "Status::error() on success");
    return *error_;
  }
  const std::string& message() const { return error().message; }
  ErrorKind kind() const { return error().kind; }

 private:
  std::optional<Error> error_;
};

template <typename T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : v_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit
  Expected(Error error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok() && "Expected::value() on an error");
    return std::get<0>(v_);
  }
  const T& value() const& {
    assert(ok() && "Expected::value() on an error");
    return std::get<0>(v_);
  }
  T&& value() && {
    assert(ok() && "Expected::value() on an error");
    return std::get<0>(std::move(v_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const {
    assert(!ok() && "Expected::error() on a value");
    return std::get<1>(v_);
  }
  const std::string& message() const { return error().message; }
  ErrorKind kind() const { return error().kind; }
  // The error alone, to pass up as a Status.
  Status status() const { return ok() ? Status{} : Status{error()}; }

 private:
  std::variant<T, Error> v_;
};

}  // namespace engine

// Passes a failure up: `TG_TRY(ensure_booted("press"));` in a function returning a Status or an
// Expected<T>.
#define TG_TRY(expr)                                                         \
  do {                                                                       \
    if (::engine::Status tg_try_ = (expr); !tg_try_) return tg_try_.error(); \
  } while (0)
