#pragma once
// A linked GLSL program. Shader bodies are written once in the subset shared by GLSL 3.30
// core and GLSL ES 3.00; the version line (and the ES precision) is put in front at load.
#include <epoxy/gl.h>

#include <string>

namespace render {

/// The fragment body of whatever is finished at its vertices: it writes the interpolated
/// `vColor`. A texture fetch is much of a software rasteriser's work for a pixel.
extern const char* const kVertexColorFragment;

class GlProgram {
 public:
  /// Compiles and links; on failure the log has one error line per stage and Ok() is false
  /// (drawing with it then does nothing).
  GlProgram(const char* name, const char* vertexBody, const char* fragmentBody, bool gles);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool Ok() const { return program_ != 0; }
  GLuint Id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  /// The version header the bodies get.
  static std::string Header(bool gles, bool fragment);

 private:
  GLuint program_ = 0;
};

}  // namespace render
