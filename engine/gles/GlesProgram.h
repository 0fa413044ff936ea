#pragma once
// GlesProgram: the one shader program the GLES canvas draws with. Every
// vertex carries a design-frame position, a texture coordinate and a colour;
// the fragment is the texture's texel times the colour (untextured triangles
// sample a white texel). Design units map onto the viewport through one
// uniform, so a frame needs no matrix stack.

#include <GLES2/gl2.h>

#include "engine/core/Geometry.h"

namespace engine {

class GlesProgram {
public:
    // Vertex attribute locations, bound before linking.
    static constexpr GLuint kPosition = 0;
    static constexpr GLuint kTexCoord = 1;
    static constexpr GLuint kColor = 2;

    GlesProgram() = default;
    ~GlesProgram();
    GlesProgram(const GlesProgram&) = delete;
    GlesProgram& operator=(const GlesProgram&) = delete;

    // Compiles and links in the current context; false (with a log line)
    // when the driver refuses.
    bool create();
    // Deletes the program in the current context.
    void destroy();
    // The context that held the program is gone: forget it without GL calls.
    void abandon() { program_ = 0; }
    bool isValid() const { return program_ != 0; }
    GLuint name() const { return program_; }

    // Makes the program current, mapping (0, 0)..designSize onto the viewport.
    void use(Size designSize) const;

private:
    GLuint program_ = 0;
    GLint toClip_ = -1;
    GLint sampler_ = -1;
};

}  // namespace engine
