/*
 * Compiles a vertex and a fragment shader, links them into one program and owns the resulting GL
 * name. build() drops the previous program first, so a failed build leaves the object empty, with
 * id_ at 0 and uniform() returning -1. Both stages go through one helper, which turns GL's log
 * into the error text.
 */
#include "engine/backend/gles/gles_program.h"

#include <GLES2/gl2.h>

#include <vector>

namespace engine::gles {
namespace {

std::string infoLog(GLuint object, bool isShader) {
    GLint length = 0;
    if (isShader)
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing NUL, so 1 already means an empty log.
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<size_t>(length));
    if (isShader)
        glGetShaderInfoLog(object, length, nullptr, text.data());
    else
        glGetProgramInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    if (shader == 0) {
        if (error) *error = "glCreateShader failed (no current context?)";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // The log has to be read before the shader is deleted, since it goes with the object.
    if (ok != GL_TRUE) {
        if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + infoLog(shader, true);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool GlesProgram::build(const char* vertexSource, const char* fragmentSource, std::string* error) {
    destroy();
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at link time, so these calls must stay before glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = "link: " + infoLog(program, false);
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

// -1 stands for a name the program does not use; glUniform calls ignore that location.
GLint GlesProgram::uniform(const char* name) const {
    return id_ ? glGetUniformLocation(id_, name) : -1;
}

// Zeroing id_ makes a second call harmless.
void GlesProgram::destroy() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

} // namespace engine::gles
