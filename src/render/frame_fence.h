#pragma once
// Keeps at most one frame in flight: after a frame is presented, the loop waits until the frame
// before it has been drawn. Without this a driver whose swap does not wait (SDL's off-screen
// driver, software OpenGL) lets the loop run ahead of the renderer and the queued frames pile up
// in memory. Needs the current OpenGL 3.3 context; without fences (never on 3.3) it does nothing.
#include <SDL_opengl.h>

namespace render {

class FrameFence {
 public:
  FrameFence() = default;
  ~FrameFence();
  FrameFence(const FrameFence&) = delete;
  FrameFence& operator=(const FrameFence&) = delete;

  // Fetches the entry points from the current context; false when it lacks them.
  bool init();
  // Right after the swap: waits for the previous frame, then fences this one.
  void after_swap();
  // Drops the pending fence; the context must still be current.
  void release();

 private:
  PFNGLFENCESYNCPROC fence_sync_ = nullptr;
  PFNGLCLIENTWAITSYNCPROC client_wait_sync_ = nullptr;
  PFNGLDELETESYNCPROC delete_sync_ = nullptr;
  GLsync pending_ = nullptr;
};

}  // namespace render
