/*
 * Keeps the OpenGL functions in a single macro list, which is expanded here into extern pointers
 * and in gl.cpp into their definitions and lookups, so the three cannot drift apart. Callers write
 * gl::GenBuffers(...) as they would a function, but the call goes through a pointer that is null
 * until load_gl() has filled it. Functions from OpenGL 1.1, such as glDrawElements, are not in the
 * list and are called directly.
 */
#pragma once
// The OpenGL 3.3 core entry points the world renderer uses, fetched from the context at start-up
// (the system library only promises the 1.1 ones). Call load_gl() once a context is current.
#include <SDL_opengl.h>

#include "engine/status.h"

namespace render::gl {

// Each entry gives a pointer type and a name without its gl prefix: GenBuffers is looked up as
// "glGenBuffers". The type must belong to that function, because the loader casts the address
// without checking it. Every entry is required, so adding one that a context lacks makes load_gl()
// fail. All lines but the last need the trailing backslash.
#define TG_GL_FUNCTIONS(X)                                             \
  X(PFNGLCREATESHADERPROC, CreateShader)                               \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                               \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                             \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                 \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                       \
  X(PFNGLDELETESHADERPROC, DeleteShader)                               \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                             \
  X(PFNGLATTACHSHADERPROC, AttachShader)                               \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                 \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                               \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                     \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                             \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                   \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                   \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                       \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                   \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                   \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                     \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                         \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                         \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                   \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                   \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                   \
  X(PFNGLBUFFERDATAPROC, BufferData)                                   \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                             \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                 \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)         \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)       \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                           \
  X(PFNGLVERTEXATTRIB1FPROC, VertexAttrib1f)                           \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                 \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)             \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)           \
  X(PFNGLMULTIDRAWELEMENTSBASEVERTEXPROC, MultiDrawElementsBaseVertex) \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                             \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                     \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                     \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                       \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                             \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                           \
  X(PFNGLGENQUERIESPROC, GenQueries)                                   \
  X(PFNGLDELETEQUERIESPROC, DeleteQueries)                             \
  X(PFNGLBEGINQUERYPROC, BeginQuery)                                   \
  X(PFNGLENDQUERYPROC, EndQuery)                                       \
  X(PFNGLGETQUERYOBJECTUIVPROC, GetQueryObjectuiv)

#define TG_GL_DECLARE(type, name) extern type name;
// The entry for GenBuffers becomes "extern PFNGLGENBUFFERSPROC GenBuffers;". The namespace and the
// missing prefix keep these names apart from the system header's own gl functions.
TG_GL_FUNCTIONS(TG_GL_DECLARE)
#undef TG_GL_DECLARE

// Loads every function; an error naming the first one the context lacks.
engine::Status load_gl();

}  // namespace render::gl
