/*
 * Builds the shader program and feeds its uniforms. create() drops any earlier program, compiles
 * both shaders, links them and stores the name only on success, so after a failure program_ stays
 * 0 and isValid() is false. use() relies on the uniform locations that create() looked up in that
 * same program. A live program needs its own context current, even in the destructor.
 */
#include "engine/gles/GlesProgram.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Positions arrive in design units, y up, like the GL clip space.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_toClip;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_toClip - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Texture coordinates of a full-screen image need more than mediump's ten
// bits where the GPU has them.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Returns 0 on failure with the shader object already deleted, so create() has only non-zero names
// to free.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        LUMO_LOGE("GlesProgram: the %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                  log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlesProgram::~GlesProgram() { destroy(); }

bool GlesProgram::create() {
    destroy();
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    // Both shaders have been compiled by now even if the first failed, so one run logs the errors
    // of both.
    GLuint program = (vertex && fragment) ? glCreateProgram() : 0;
    if (program) {
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // A binding takes effect at the next link; made after glLinkProgram, it would leave the
        // attributes at locations the driver chose.
        glBindAttribLocation(program, kPosition, "a_position");
        glBindAttribLocation(program, kTexCoord, "a_texCoord");
        glBindAttribLocation(program, kColor, "a_color");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[512] = {};
            glGetProgramInfoLog(program, sizeof(log), nullptr, log);
            LUMO_LOGE("GlesProgram: the program does not link: %s", log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // The linked program keeps what it needs; the shaders go at once.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    if (!program) return false;
    program_ = program;
    toClip_ = glGetUniformLocation(program_, "u_toClip");
    sampler_ = glGetUniformLocation(program_, "u_texture");
    return true;
}

void GlesProgram::destroy() {
    // After abandon() the name is 0, so the destructor makes no GL call for a lost context.
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

void GlesProgram::use(Size designSize) const {
    glUseProgram(program_);
    const float w = designSize.width > 0 ? designSize.width : 1;
    const float h = designSize.height > 0 ? designSize.height : 1;
    // The shader subtracts 1 after scaling: at width 1920, x = 0 gives -1, 960 gives 0 and 1920
    // gives 1. glUniform writes to the current program, hence glUseProgram first.
    glUniform2f(toClip_, 2.0f / w, 2.0f / h);
    glUniform1i(sampler_, 0);
}

}  // namespace engine
