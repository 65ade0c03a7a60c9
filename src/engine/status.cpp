/*
 * Turns an error kind into a fixed phrase, a string literal that stays valid for the whole run and
 * is never freed.
 */
#include "engine/status.h"

namespace engine {

const char* error_kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kInvalidArgument:
      return "invalid argument";
    case ErrorKind::kNotFound:
      return "not found";
    case ErrorKind::kIo:
      return "i/o error";
    case ErrorKind::kCorrupt:
      return "corrupt";
    case ErrorKind::kBusy:
      return "busy";
    case ErrorKind::kUnavailable:
      return "unavailable";
    case ErrorKind::kInternal:
      return "internal error";
  }
  // Reached only by a value that matches no enumerator, such as a cast from 7.
  return "unknown";
}

}  // namespace engine
