/*
 * Lists the GL calls once, as pairs of pointer type and name, and expands the list with different
 * macros: here into the members of sGl, and in Load into the lookups that fill them. Because both
 * come from the same rows, a call added to the list gets its member and its lookup together. Code
 * that uses GL calls through a filled sGl, as SetLightingUniforms does with gl.glUniform4fv, so
 * Load has to succeed first. The constants at the end belong to extensions, so their use depends
 * on what the driver offers.
 */
#pragma once
// OpenGL 3.3 core entry points, loaded through SDL once a context is current.
// No libGL link: every call goes through these pointers.

#include <GL/glcorearb.h>

namespace platform {

// Each row hands its type and name to the macro given as X. The name must be spelled exactly as
// the GL function, because Load turns it into the string it looks up, and the type must fit that
// function, because the cast there would hide a mismatch. For example, the glClear row becomes the
// member glClear of type PFNGLCLEARPROC, then a lookup of the string "glClear". Each row is also a
// requirement: one null result makes Load return false, so an optional call belongs outside the
// list.
#define MV_GL_FUNCTIONS(X)                                                        \
  X(PFNGLGETSTRINGPROC, glGetString)                                              \
  X(PFNGLGETSTRINGIPROC, glGetStringi)                                            \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                          \
  X(PFNGLGETFLOATVPROC, glGetFloatv)                                              \
  X(PFNGLGETERRORPROC, glGetError)                                                \
  X(PFNGLENABLEPROC, glEnable)                                                    \
  X(PFNGLDISABLEPROC, glDisable)                                                  \
  X(PFNGLVIEWPORTPROC, glViewport)                                                \
  X(PFNGLSCISSORPROC, glScissor)                                                  \
  X(PFNGLDEPTHRANGEPROC, glDepthRange)                                            \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                              \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                              \
  X(PFNGLCOLORMASKPROC, glColorMask)                                              \
  X(PFNGLSTENCILMASKPROC, glStencilMask)                                          \
  X(PFNGLCULLFACEPROC, glCullFace)                                                \
  X(PFNGLFRONTFACEPROC, glFrontFace)                                              \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                              \
  X(PFNGLBLENDEQUATIONSEPARATEPROC, glBlendEquationSeparate)                      \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                            \
  X(PFNGLCLEARDEPTHPROC, glClearDepth)                                            \
  X(PFNGLCLEARSTENCILPROC, glClearStencil)                                        \
  X(PFNGLCLEARPROC, glClear)                                                      \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                          \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                            \
  X(PFNGLFINISHPROC, glFinish)                                                    \
  X(PFNGLFLUSHPROC, glFlush)                                                      \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                                          \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                    \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                                          \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                      \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                            \
  X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                      \
  X(PFNGLGETTEXIMAGEPROC, glGetTexImage)                                          \
  X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, glCompressedTexImage2D)                        \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                      \
  X(PFNGLTEXPARAMETERIVPROC, glTexParameteriv)                                    \
  X(PFNGLGENSAMPLERSPROC, glGenSamplers)                                          \
  X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers)                                    \
  X(PFNGLBINDSAMPLERPROC, glBindSampler)                                          \
  X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri)                              \
  X(PFNGLSAMPLERPARAMETERFPROC, glSamplerParameterf)                              \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                            \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                      \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                            \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                            \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                      \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                  \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                            \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                  \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                  \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)                \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                          \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, glDrawElementsBaseVertex)                    \
  X(PFNGLCREATESHADERPROC, glCreateShader)                                        \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                                        \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                                      \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                          \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                                        \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                      \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                                        \
  X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                            \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                          \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                        \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                              \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                      \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                            \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                            \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                              \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                              \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                                              \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                                              \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                            \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                  \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                            \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                  \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                        \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                  \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                    \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                  \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                          \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                          \
  X(PFNGLFENCESYNCPROC, glFenceSync)                                              \
  X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                                    \
  X(PFNGLDELETESYNCPROC, glDeleteSync)                                            \
  X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv)

// A plain table of pointers that owns nothing: copying it copies the addresses, and destroying it
// releases no GL object. The addresses come from the context current during Load, and on some
// platforms another context may give different ones, so a new context calls for a new Load. A call
// through the table acts on the context current on the calling thread.
struct sGl {
#define MV_GL_MEMBER(type, name) type name = nullptr;
  // Gives one member per row, null until Load runs. Load goes on after a failed lookup, so a false
  // result leaves the table partly filled, and calling through a member that is still null is
  // undefined behaviour.
  MV_GL_FUNCTIONS(MV_GL_MEMBER)
#undef MV_GL_MEMBER
  // Not in 3.3 core: null when the driver lacks it (check the version or
  // the extension before use, as the loader may hand out a stub).
  PFNGLCLIPCONTROLPROC glClipControl = nullptr;
  // Fills every pointer from the current context; false when a 3.3 one is
  // missing.
  bool Load();
};

// Extension constants that glcorearb.h leaves out.
constexpr GLenum kGlCompressedDxt1 = 0x83F1;
// Stores each block of 4 by 4 texels in 16 bytes, with 4 bits of plain alpha per texel. Sizes
// round up to whole blocks: a 10 by 10 level takes 3 * 3 * 16 = 144 bytes.
constexpr GLenum kGlCompressedDxt3 = 0x83F2;
// Takes 16 bytes per block like DXT3 but interpolates alpha between two stored values. The equal
// size means that a byte count cannot tell the two formats apart.
constexpr GLenum kGlCompressedDxt5 = 0x83F3;
// A sampler or texture parameter, set as a float. 1.0 means no anisotropic filtering, and a value
// below that raises a GL error.
constexpr GLenum kGlTextureMaxAnisotropy = 0x84FE;
// A limit to read with glGetFloatv, not a parameter to set. It differs from the constant above by
// one digit, and swapping them raises a GL error.
constexpr GLenum kGlMaxTextureMaxAnisotropy = 0x84FF;

}  // namespace platform
