/*
 * Builds a GLSL program from two bodies by putting a version header in front of each, compiling
 * them with Compile and linking the results. A failed step logs InfoLog's text and leaves program_
 * at 0, which is what Ok() reports. Construction, use and destruction all need the GL context to
 * be current.
 */
#include "platform/render/GlProgram.h"

#include <algorithm>
#include <vector>

#include "platform/engine/trace/Log.h"

namespace render {

const char* const kVertexColorFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

namespace {
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminating zero and may be 0; one byte at least keeps the text
  // terminated.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data()) : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(const char* name, GLenum stage, const std::string& source) {
  // Returns 0 on failure, after deleting the shader, so the caller only has to clean up non-zero
  // names.
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    engine::Log::Error(std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                       " does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

std::string GlProgram::Header(bool gles, bool fragment) {
  // GLSL wants the version before any other code, so the bodies must not carry one themselves.
  if (!gles) return "#version 330 core\n";
  return fragment ? "#version 300 es\nprecision highp float;\n" : "#version 300 es\n";
}

GlProgram::GlProgram(const char* name, const char* vertexBody, const char* fragmentBody, bool gles) {
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, Header(gles, false) + vertexBody);
  const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, Header(gles, true) + fragmentBody);
  if (vertex && fragment) {
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      engine::Log::Error(std::string("shader ") + name + " does not link: " + InfoLog(program_, true));
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // A shader still attached to the program is only marked here and goes when the program does.
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
}

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

}  // namespace render
