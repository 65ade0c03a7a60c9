#pragma once
// Internal: how SDK objects reach their simulator. One Link per simulator, shared by every object
// it made; the simulator clears it when it goes, so an object that outlives it turns inert instead
// of dangling. Read and written on the main thread only.
namespace adsdk {

class Simulator;

namespace detail {

struct Link {
  Simulator* sim = nullptr;
};

}  // namespace detail
}  // namespace adsdk
