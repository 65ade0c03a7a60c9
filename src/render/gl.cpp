#include "render/gl.h"

#include <SDL.h>

namespace render::gl {

#define TG_GL_DEFINE(type, name) type name = nullptr;
TG_GL_FUNCTIONS(TG_GL_DEFINE)
#undef TG_GL_DEFINE

bool load_gl(const char** missing) {
#define TG_GL_LOAD(type, name)                                                  \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));             \
  if (!name) {                                                                  \
    if (missing) *missing = "gl" #name;                                         \
    return false;                                                               \
  }
  TG_GL_FUNCTIONS(TG_GL_LOAD)
#undef TG_GL_LOAD
  return true;
}

}  // namespace render::gl
