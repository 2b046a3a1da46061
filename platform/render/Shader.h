#pragma once
// A linked GL program built from one vertex and one fragment source. Sources
// are written in the common subset of GLSL 3.30 and GLSL ES 3.00: the version
// line (and the default precision ES needs) is prepended here, so the same
// text compiles on desktop GL 3.3 and on GL ES 3.0.
#include <string>
#include <string_view>

#include "platform/render/Gl.h"

namespace spin {

enum class GlslDialect { Desktop330, Es300 };

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles and links; on failure logs one line naming `name` with the
    // driver's message and returns false (the program stays unusable).
    bool build(std::string_view name, std::string_view vertex, std::string_view fragment,
               GlslDialect dialect = GlslDialect::Desktop330);
    void release();

    GLuint id() const { return program_; }
    bool valid() const { return program_ != 0; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void use() const { glUseProgram(program_); }

    // Version line and precision header for a dialect.
    static std::string header(GlslDialect dialect);

private:
    GLuint program_ = 0;
};

} // namespace spin
