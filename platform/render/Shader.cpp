/*
 * Builds one GL program from a vertex and a fragment body, with the dialect's header put in front
 * of both. build() drops any program held before, compiles both stages, links them and stores the
 * id only after linking succeeds, so program_ is either 0 or a linked program. Compile and link
 * failures are logged with the driver's message flattened to one line.
 */
#include "platform/render/Shader.h"

#include <vector>

#include "platform/core/Log.h"

namespace spin {
namespace {
std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null, so 1 means an empty log.
    if (length <= 1) return "no message";
    std::vector<char> text(static_cast<std::size_t>(length));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    for (char& c : s)
        if (c == '\n') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

GLuint compile(GLenum stage, const std::string& source, std::string_view name) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::error("shader '" + std::string(name) + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + infoLog(s, false));
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

std::string Shader::header(GlslDialect dialect) {
    if (dialect == GlslDialect::Es300) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

Shader::~Shader() {
    release();
}

// Makes no GL call when nothing is held, and zeroing the id lets build() and the destructor call
// it repeatedly.
void Shader::release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

bool Shader::build(std::string_view name, std::string_view vertex, std::string_view fragment, GlslDialect dialect) {
    release();
    const std::string head = header(dialect);
    // Both stages compile before either is checked, so one run logs the errors of both.
    GLuint vs = compile(GL_VERTEX_SHADER, head + std::string(vertex), name);
    GLuint fs = compile(GL_FRAGMENT_SHADER, head + std::string(fragment), name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::error("shader '" + std::string(name) + "' does not link: " + infoLog(p, true));
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    return true;
}

} // namespace spin
