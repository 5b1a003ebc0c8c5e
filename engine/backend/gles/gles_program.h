// One GLSL ES 1.00 program: compiled and linked in the current context, with
// the vertex attributes at fixed locations so every program reads the same
// vertex buffer layout. Main thread only.
#pragma once

#include <string>

typedef unsigned int GLuint;
typedef int GLint;

namespace engine::gles {

// Attribute locations shared by the renderer's programs.
enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

class GlesProgram {
public:
    GlesProgram() = default;
    GlesProgram(const GlesProgram&) = delete;
    GlesProgram& operator=(const GlesProgram&) = delete;

    // False with the compiler's or linker's complaint in *error.
    bool build(const char* vertexSource, const char* fragmentSource, std::string* error);
    GLuint id() const { return id_; }
    bool ready() const { return id_ != 0; }
    GLint uniform(const char* name) const;
    // Deletes the program (in the current context).
    void destroy();
    // The context is gone: drops the name without GL calls.
    void forget() { id_ = 0; }

private:
    GLuint id_ = 0;
};

} // namespace engine::gles
