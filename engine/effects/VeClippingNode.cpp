/*
 * Implements stencil clipping. visit claims the next free stencil bit, resets that bit over the
 * whole window, and draws the stencil node with writes forced to mark the pixels it covers. It
 * then draws the children only where this bit and every lower bit are set. Nested nodes share a
 * file-level level counter, so each visit must undo its increment and restore every stencil
 * setting it read. The stencil node is not a child, so its enter and exit notifications are
 * forwarded by hand.
 */
#include "engine/effects/VeClippingNode.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/core/VeDirector.h"
#include "engine/effects/VeDrawingPrimitives.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeShaderCache.h"

#include <GLES2/gl2.h>

#include <cstdio>

namespace ve {
namespace {

// -1 until the first init reads GL_STENCIL_BITS; after that it holds the surface's bit count,
// which may be 0.
int s_stencilBits = -1;  // not read yet
// Index of the stencil bit owned by the innermost clipping node being visited.
int s_layer = -1;
// Set after the first nesting warning, so that warning prints once per process.
bool s_nestingWarned = false;

// Alpha testing must reach every node of the stencil subtree, so the program is set on the node
// and then on each descendant.
void setProgramRecursively(VeNode* node, VeGLProgram* program)
{
    node->setShaderProgram(program);
    VeArray* children = node->getChildren();
    if (!children) return;
    VeObject* child = nullptr;
    VEARRAY_FOREACH(children, child) setProgramRecursively(static_cast<VeNode*>(child), program);
}

}  // namespace

int VeClippingNode::getStencilBits() { return s_stencilBits; }
int VeClippingNode::getCurrentLayer() { return s_layer; }

VeClippingNode* VeClippingNode::create()
{
    auto* node = new VeClippingNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

VeClippingNode* VeClippingNode::createWithStencil(VeNode* stencil)
{
    auto* node = new VeClippingNode();
    if (node->initWithStencil(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

VeClippingNode::~VeClippingNode() { VE_SAFE_RELEASE(m_pStencil); }

bool VeClippingNode::init() { return initWithStencil(nullptr); }

bool VeClippingNode::initWithStencil(VeNode* stencil)
{
    setStencil(stencil);
    m_fAlphaThreshold = 1.0f;
    m_bInverted = false;
    // The GL query runs only once per process and needs a current context, so it happens at init
    // rather than at load.
    if (s_stencilBits < 0) {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        s_stencilBits = bits;
    }
    return true;
}

void VeClippingNode::setStencil(VeNode* stencil)
{
    // Returns before markPictureChanged, so assigning the same stencil requests no redraw.
    if (stencil == m_pStencil) return;
    markPictureChanged();
    // The stencil is in the scene exactly while this node is: one given or taken away while it
    // is on screen enters or leaves with it, so that its own changes count as changes.
    if (m_bRunning && m_pStencil) {
        m_pStencil->onExitTransitionStarted();
        m_pStencil->onExit();
    }
    veAssignRetained(m_pStencil, stencil);
    if (m_bRunning && m_pStencil) {
        m_pStencil->onEnter();
        m_pStencil->onEnterTransitionFinished();
    }
}

void VeClippingNode::onEnter()
{
    VeNode::onEnter();
    if (m_pStencil) m_pStencil->onEnter();
}

void VeClippingNode::onEnterTransitionFinished()
{
    VeNode::onEnterTransitionFinished();
    if (m_pStencil) m_pStencil->onEnterTransitionFinished();
}

void VeClippingNode::onExitTransitionStarted()
{
    // The node enters before its stencil, and on exit the stencil leaves first, so the stencil's
    // time in the scene lies within the node's.
    if (m_pStencil) m_pStencil->onExitTransitionStarted();
    VeNode::onExitTransitionStarted();
}

void VeClippingNode::onExit()
{
    if (m_pStencil) m_pStencil->onExit();
    VeNode::onExit();
}

void VeClippingNode::visit()
{
    // No stencil bits means clipping is impossible, so the children draw normally.
    if (s_stencilBits < 1) {
        VeNode::visit();
        return;
    }
    // Without a visible stencil nothing lies inside the clip: normal mode draws nothing, and
    // inverted mode draws everything.
    if (!m_pStencil || !m_pStencil->isVisible()) {
        if (m_bInverted) VeNode::visit();
        return;
    }
    // Every bit is taken. With 8 bits, levels 0 to 7 exist, so the ninth nested node draws
    // unclipped.
    if (s_layer + 1 == s_stencilBits) {
        if (!s_nestingWarned) {
            s_nestingWarned = true;
            std::fprintf(stderr,
                         "Nesting more than %d stencils is not supported. Everything will be drawn without "
                         "stencil for this node and its childs.\n",
                         s_stencilBits);
        }
        VeNode::visit();
        return;
    }

    ++s_layer;
    // Example: at level 2 mask is 0b100 and maskAndBelow is 0b111, so children pass only where
    // this level and both outer levels marked the pixel.
    const GLint mask = 1 << s_layer;
    const GLint maskAndBelow = mask | (mask - 1);

    // Each stencil setting changed below is read first, so the enclosing clipping node, or
    // whatever drew before, gets its state back at the end.
    const GLboolean wasEnabled = glIsEnabled(GL_STENCIL_TEST);
    GLint writeMask = 0, func = 0, ref = 0, valueMask = 0, fail = 0, depthFail = 0, depthPass = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &depthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &depthPass);

    glEnable(GL_STENCIL_TEST);
    // The write mask limits the clear to this level's bit, leaving the outer levels' bits intact.
    glStencilMask(static_cast<GLuint>(mask));
    glClear(GL_STENCIL_BUFFER_BIT);

    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    glDepthMask(GL_FALSE);

    // GL_NEVER fails every fragment, so nothing reaches the colour buffer and only the fail
    // operation runs. Over the whole window this level's bit becomes 0 for normal clipping, or 1
    // for inverted.
    glStencilFunc(GL_NEVER, mask, static_cast<GLuint>(mask));
    glStencilOp(m_bInverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
    const VeSize win = VeDirector::sharedDirector()->getWinSize();
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    veDrawSolidRect(VePoint(0, 0), VePoint(win.width, win.height), white);

    // Drawing the stencil node the same way flips the bit where it covers pixels: to 1 normally,
    // or to 0 when inverted.
    glStencilFunc(GL_NEVER, mask, static_cast<GLuint>(mask));
    glStencilOp(m_bInverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    // Below 1, the stencil subtree switches to the alpha-test program, so fragments under the
    // threshold are discarded and leave the bit untouched.
    if (m_fAlphaThreshold < 1.0f) {
        VeGLProgram* program = VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColorAlphaTest);
        const GLint location = program->getUniformLocationForName(kVeUniformAlphaTestValue);
        program->use();
        program->setUniformLocationWith1f(location, m_fAlphaThreshold);
        setProgramRecursively(m_pStencil, program);
    }
    // The stencil is not a child, so this node's transform is applied by hand inside a pushed
    // matrix around its visit.
    kmGLPushMatrix();
    transform();
    m_pStencil->visit();
    kmGLPopMatrix();

    glDepthMask(depthWrite);

    glStencilFunc(GL_EQUAL, maskAndBelow, static_cast<GLuint>(maskAndBelow));
    // KEEP in every case, so drawing the children leaves all stencil bits unchanged.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    VeNode::visit();

    // Puts back the saved state and releases the level, so a sibling clipping node reuses the same
    // bit.
    glStencilFunc(static_cast<GLenum>(func), ref, static_cast<GLuint>(valueMask));
    glStencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(depthFail), static_cast<GLenum>(depthPass));
    glStencilMask(static_cast<GLuint>(writeMask));
    if (!wasEnabled) glDisable(GL_STENCIL_TEST);
    --s_layer;
}

}  // namespace ve
