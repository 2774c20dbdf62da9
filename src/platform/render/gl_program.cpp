// GlProgram: shader compilation and linking.
#include "platform/render/gl_program.h"

#include <epoxy/gl.h>

#include <cstring>

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__
// The shaders are written once, for desktop GL 3.3; WebGL2 reads the same bodies as GLSL ES 3.00
// once their version line is swapped and every precision is stated.
std::string forTarget(const char* source) {
    constexpr const char* kDesktop = "#version 330 core";
    std::string body = source;
    // A #version line must come before the rest of a shader, so the desktop one is cut off and the
    // new header put in front. A source that does not begin with it exactly is kept whole.
    if (body.compare(0, std::strlen(kDesktop), kDesktop) == 0) body.erase(0, std::strlen(kDesktop));
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2D;\n" +
           body;
}
#else
std::string forTarget(const char* source) {
    return source;
}
#endif

GLuint compile(GLenum kind, const char* glsl, std::string& error) {
    // Must stay alive until glShaderSource has copied it, since `source` points into it.
    const std::string text = forTarget(glsl);
    const char* source = text.c_str();
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error =
            std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion and GL frees it together with the program, so
    // neither name has to be kept, whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program_);
        // Zero keeps the destructor from deleting the same name again.
        program_ = 0;
        return false;
    }
    return true;
}

void GlProgram::use() const {
    glUseProgram(program_);
}

// Each name is looked up in GL once and then served from the cache, so build must have succeeded
// before the first call. A name the linker dropped yields -1, which is cached too and which the
// glUniform calls silently ignore.
int GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace platform
