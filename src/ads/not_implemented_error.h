#pragma once
// Raised by an operation of the contract that has no implementation; the only operation of the
// game that throws to its caller.
#include <stdexcept>

class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
