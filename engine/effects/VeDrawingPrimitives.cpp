/*
 * Draws shapes from caller memory with one shared colour program. The program is kept in a single
 * function-local state that the first draw fills and veDrawFree empties. Every draw goes through
 * drawPoints, which binds the program, sets the colour uniform and points the position attribute
 * at the caller's array.
 */
#include "engine/effects/VeDrawingPrimitives.h"

#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeShaderCache.h"

#include <GLES2/gl2.h>

namespace ve {
namespace {

struct PrimitiveState {
    bool initialised = false;
    VeGLProgram* program = nullptr;
    GLint colourLocation = -1;
    GLint pointSizeLocation = -1;
    float drawColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

PrimitiveState& state()
{
    static PrimitiveState s;
    return s;
}

void lazyInit()
{
    PrimitiveState& s = state();
    if (s.initialised) return;
    s.program = VeShaderCache::instance()->getProgram(kVeShader_Position_uColor);
    // The retain keeps the cached program while the state holds it; veDrawFree gives it back and
    // clears initialised, so the next draw looks it up again.
    s.program->retain();
    s.colourLocation = s.program->getUniformLocationForName("u_color");
    s.pointSizeLocation = s.program->getUniformLocationForName("u_pointSize");
    s.initialised = true;
}

void drawPoints(const VePoint* points, unsigned int count, const float colour[4], GLenum mode)
{
    // An empty draw returns before the program is looked up.
    if (count == 0) return;
    lazyInit();
    PrimitiveState& s = state();
    s.program->use();
    s.program->setBuiltinUniforms();
    s.program->setUniformLocationWith4fv(s.colourLocation, colour, 1);
    veGLEnableVertexAttribs(kVeVertexAttribFlag_Position);
    // With no array buffer bound, the pointer below is read as client memory of packed float
    // pairs.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    static_assert(sizeof(VePoint) == 2 * sizeof(float), "points are passed as float pairs");
    glVertexAttribPointer(kVeVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, points);
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    veAddDrawCalls(1);
}

}  // namespace

void veDrawSolidPoly(const VePoint* points, unsigned int count, const float colour[4])
{
    drawPoints(points, count, colour, GL_TRIANGLE_FAN);
}

void veDrawSolidRect(VePoint origin, VePoint destination, const float colour[4])
{
    // The corners go in order around the rectangle, so the triangle fan covers it.
    const VePoint vertices[4] = {
        origin, VePoint(destination.x, origin.y), destination, VePoint(origin.x, destination.y)};
    veDrawSolidPoly(vertices, 4, colour);
}

void veDrawPoly(const VePoint* points, unsigned int count, bool closed)
{
    // Nothing in this file writes drawColour, so outlines stay white.
    drawPoints(points, count, state().drawColour, closed ? GL_LINE_LOOP : GL_LINE_STRIP);
}

void veDrawFree()
{
    PrimitiveState& s = state();
    if (s.program) s.program->release();
    s.program = nullptr;
    s.initialised = false;
}

}  // namespace ve
