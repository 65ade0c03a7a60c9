/*
 * Expands one function list twice, first into null pointers, then into lookups that stop at the
 * first missing name and leave later pointers untouched.
 */
#include "render/gl.h"

#include <SDL.h>

namespace render::gl {

#define TG_GL_DEFINE(type, name) type name = nullptr;
TG_GL_FUNCTIONS(TG_GL_DEFINE)
#undef TG_GL_DEFINE

engine::Status load_gl() {
#define TG_GL_LOAD(type, name)                                      \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name) return engine::make_error(engine::ErrorKind::kUnavailable, "OpenGL lacks gl" #name);
  TG_GL_FUNCTIONS(TG_GL_LOAD)
#undef TG_GL_LOAD
  return {};
}

}  // namespace render::gl
