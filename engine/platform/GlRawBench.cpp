/*
 * Times a bare OpenGL loop that draws small blended quads, so there is a raw cost per frame to
 * compare with. Program builds the one shader program, and RawGlQuadSecondsPerFrame sets up a
 * context, buffers and a texture before the clock starts. Each frame rewrites the vertices on the
 * CPU, uploads them in one go and then issues one draw call per quad. The bindings made during
 * setup stay in force for the whole loop, so the order of the setup calls matters.
 */
#include "platform/GlRawBench.h"

#include <chrono>
#include <vector>

#include "platform/GlContext.h"

namespace platform {

namespace {

// Maps pixels to clip space with y flipped: at 1024x768, pixel (512, 0) becomes (0, 1), the middle
// of the top edge. The z and w of a_pos are ignored.
const char* kVertex =
    "#version 330 core\nin vec4 a_pos;\nin vec4 a_color;\nin vec2 a_uv;\nout vec4 v_color;\nout vec2 v_uv;\n"
    "uniform vec2 u_size;\nvoid main() {\n"
    "  gl_Position = vec4(a_pos.x / u_size.x * 2.0 - 1.0, 1.0 - a_pos.y / u_size.y * 2.0, 0.0, 1.0);\n"
    "  v_color = a_color;\n  v_uv = a_uv;\n}\n";
const char* kFragment =
    "#version 330 core\nin vec4 v_color;\nin vec2 v_uv;\nuniform sampler2D u_tex;\nout vec4 o;\n"
    "void main() { o = texture(u_tex, v_uv) * v_color; }\n";

// 28 bytes without padding: color starts at byte 16 and u at byte 20, the offsets the attribute
// pointers below spell out as numbers.
struct sQuadVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};

GLuint Program(const sGl& gl) {
  auto compile = [&](GLenum type, const char* text) {
    GLuint s = gl.glCreateShader(type);
    gl.glShaderSource(s, 1, &text, nullptr);
    gl.glCompileShader(s);
    return s;
  };
  GLuint p = gl.glCreateProgram();
  GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
  gl.glAttachShader(p, vs);
  gl.glAttachShader(p, fs);
  // Attribute locations take effect at link time, so they are bound before glLinkProgram; the
  // vertex setup relies on slots 0, 1 and 2.
  gl.glBindAttribLocation(p, 0, "a_pos");
  gl.glBindAttribLocation(p, 1, "a_color");
  gl.glBindAttribLocation(p, 2, "a_uv");
  gl.glLinkProgram(p);
  // An attached shader is only marked for deletion here and goes away with the program.
  gl.glDeleteShader(vs);
  gl.glDeleteShader(fs);
  return p;
}

}  // namespace

double RawGlQuadSecondsPerFrame(int quads, int frames) {
  cGlContext context;
  if (!context.Create(nullptr, 1024, 768)) return -1.0;
  const sGl& gl = context.Gl();
  GLuint program = Program(gl);
  GLuint vao, buffers[2], texture;
  gl.glGenVertexArrays(1, &vao);
  // The vertex array must be bound first, since it records the index buffer binding and the
  // attribute pointers that follow.
  gl.glBindVertexArray(vao);
  gl.glGenBuffers(2, buffers);
  std::vector<uint16_t> indices;
  for (int q = 0; q < quads; ++q)
    for (int c : {0, 1, 2, 2, 3, 0}) indices.push_back(uint16_t((4 * q + c) & 0xffff));
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
  gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(sQuadVertex) * 4 * quads), nullptr, GL_DYNAMIC_DRAW);
  gl.glEnableVertexAttribArray(0);
  gl.glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(sQuadVertex), nullptr);
  gl.glEnableVertexAttribArray(1);
  // GL_BGRA as the size needs normalized unsigned bytes; it makes 0x80ffffff read as white with
  // alpha 128/255, about one half.
  gl.glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(sQuadVertex), (void*)16);
  gl.glEnableVertexAttribArray(2);
  gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(sQuadVertex), (void*)20);
  uint32_t texels[16 * 16];
  for (auto& t : texels) t = 0xffffffff;
  gl.glGenTextures(1, &texture);
  gl.glBindTexture(GL_TEXTURE_2D, texture);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
  // The default minification filter expects mipmaps; with just level 0 uploaded, the texture would
  // be incomplete without this.
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.glUseProgram(program);
  gl.glUniform2f(gl.glGetUniformLocation(program, "u_size"), 1024.0f, 768.0f);
  gl.glEnable(GL_BLEND);
  gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.glViewport(0, 0, 1024, 768);

  std::vector<sQuadVertex> vertices(size_t(quads) * 4);
  auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    gl.glClear(GL_COLOR_BUFFER_BIT);
    for (int q = 0; q < quads; ++q) {
      // Scatters the quads and keeps them on screen: x is at most 999 and y at most 739, so the
      // 24-pixel edges end by 1023 and 763.
      float x = float((q * 37) % 1000), y = float((q * 53) % 740);
      sQuadVertex* v = &vertices[size_t(q) * 4];
      v[0] = {x, y, 0.5f, 1, 0x80ffffff, 0, 0};
      v[1] = {x + 24, y, 0.5f, 1, 0x80ffffff, 1, 0};
      v[2] = {x + 24, y + 24, 0.5f, 1, 0x80ffffff, 1, 1};
      v[3] = {x, y + 24, 0.5f, 1, 0x80ffffff, 0, 1};
    }
    gl.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size() * sizeof(sQuadVertex)), vertices.data());
    // Each draw reads the first six indices and shifts them by the base vertex: quad 3 uses
    // vertices 12, 13, 14, 14, 15, 12.
    for (int q = 0; q < quads; ++q)
      gl.glDrawElementsBaseVertex(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, 4 * q);
    context.Swap();
  }
  // Waits for the queued GPU work, so that it counts in the measured time.
  gl.glFinish();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  gl.glDeleteTextures(1, &texture);
  gl.glDeleteBuffers(2, buffers);
  gl.glDeleteVertexArrays(1, &vao);
  gl.glDeleteProgram(program);
  return seconds / frames;
}

}  // namespace platform
