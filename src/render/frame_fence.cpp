#include "render/frame_fence.h"

#include <SDL.h>

namespace render {
namespace {

// Long enough for any real frame; a wait that runs out lets the loop go on rather than hang.
constexpr GLuint64 kWaitNanoseconds = 1'000'000'000;

}  // namespace

FrameFence::~FrameFence() {
  // The context is gone by now when the owner forgot release(); the sync object went with it.
  pending_ = nullptr;
}

bool FrameFence::init() {
  fence_sync_ = reinterpret_cast<PFNGLFENCESYNCPROC>(SDL_GL_GetProcAddress("glFenceSync"));
  client_wait_sync_ =
      reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(SDL_GL_GetProcAddress("glClientWaitSync"));
  delete_sync_ = reinterpret_cast<PFNGLDELETESYNCPROC>(SDL_GL_GetProcAddress("glDeleteSync"));
  return fence_sync_ && client_wait_sync_ && delete_sync_;
}

void FrameFence::after_swap() {
  if (!fence_sync_) return;
  if (pending_) {
    client_wait_sync_(pending_, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
    delete_sync_(pending_);
  }
  pending_ = fence_sync_(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void FrameFence::release() {
  if (pending_ && delete_sync_) delete_sync_(pending_);
  pending_ = nullptr;
}

}  // namespace render
