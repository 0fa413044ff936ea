// The bare SDL program that startup_bench compares the launcher with: a
// program of its own, linked with SDL2 and GLESv2 only, that opens the window
// the launcher opens (same size, flags and GL context), draws one frame of a
// plain colour and one small translucent image (the driver compiles its
// shaders on that first draw), and presents it. Nothing of the engine is
// loaded, so its time from process start is the window's own floor.
//
//   startup_bare_window SPAWNED_AT_NS
//
// SPAWNED_AT_NS: the steady clock, in nanoseconds, when the caller started
// this process. Prints "FIRST_MS 0 WINDOW_MS DRAW_MS 0 WINDOW_MS LOADED_MS"
// (as startup_bench's own starts do), each since then.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_loaded = Clock::now();  // the shared libraries are loaded

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

const char* kVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

const char* kFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint texture(int size, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return name;
}

// One quad, two triangles: x, y, u, v, then the colour.
void drawQuad(GLuint tex, float x0, float y0, float x1, float y1, const unsigned char colour[4]) {
    struct V {
        float x, y, u, v;
        unsigned char c[4];
    };
    const V quad[6] = {
        {x0, y0, 0, 1, {colour[0], colour[1], colour[2], colour[3]}},
        {x1, y0, 1, 1, {colour[0], colour[1], colour[2], colour[3]}},
        {x0, y1, 0, 0, {colour[0], colour[1], colour[2], colour[3]}},
        {x1, y0, 1, 1, {colour[0], colour[1], colour[2], colour[3]}},
        {x1, y1, 1, 0, {colour[0], colour[1], colour[2], colour[3]}},
        {x0, y1, 0, 0, {colour[0], colour[1], colour[2], colour[3]}},
    };
    glBindTexture(GL_TEXTURE_2D, tex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), &quad[0].x);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), &quad[0].u);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), &quad[0].c);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point spawned =
        argc > 1 ? Clock::time_point(std::chrono::nanoseconds(std::strtoll(argv[1], nullptr, 10))) : Clock::now();
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "startup_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("Lumo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        std::fprintf(stderr, "startup_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    const double windowMs = msSince(spawned);

    const Clock::time_point drawStart = Clock::now();
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glBindAttribLocation(program, 2, "a_color");
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The plain colour over the whole window, opaque; then the image, blended.
    const unsigned char plain[4] = {16, 30, 59, 255};
    const unsigned char white[4] = {255, 255, 255, 255};
    drawQuad(texture(1, 255, 255, 255, 255), -1, -1, 1, 1, plain);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float iw = 64.0f / static_cast<float>(w > 0 ? w : 1), ih = 64.0f / static_cast<float>(h > 0 ? h : 1);
    drawQuad(texture(64, 200, 200, 200, 128), -iw, -ih, iw, ih, white);
    SDL_GL_SwapWindow(window);
    const double first = msSince(spawned);
    const double loadedMs = std::chrono::duration<double, std::milli>(g_loaded - spawned).count();
    std::printf("%.2f 0 %.2f %.2f 0 %.2f %.2f\n", first, windowMs, msSince(drawStart), windowMs, loadedMs);
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
