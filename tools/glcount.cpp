// The benchmark's GL call counter: the benchmark executable is linked with --wrap for these
// functions, so every call the program's libraries make lands here first. Never part of the game.
#include "tools/glcount.h"

#include <GL/gl.h>

// Counts the OpenGL calls made by a program linked with the matching linker options and keeps the
// totals in one shared object. The linker sends a reference to a wrapped name to its __wrap_
// function, which raises the totals and then calls the __real_ name, bound to the library's own
// function. Functions treated as state changes raise both totals and the rest raise only calls, so
// states never grows faster than calls. Nothing here resets or reads the totals; that is left to
// the code that uses the object.
TGLCount GLCount{true, 0, 0};

// Each wrapper counts and passes the call on to the real function.

// State changes.
extern "C" void __real_glEnable(GLenum a);
// The C linkage keeps the name unmangled, since the linker pairs __wrap_ and __real_ with the GL
// function by exact symbol name. A new wrapper also needs its own --wrap option, or its __real_
// symbol stays undefined and the link fails.
extern "C" void __wrap_glEnable(GLenum a) {
    ++GLCount.calls;
    ++GLCount.states;
    // Calling plain glEnable here would be redirected to this wrapper again and recurse without
    // end.
    __real_glEnable(a);
}
extern "C" void __real_glDisable(GLenum a);
extern "C" void __wrap_glDisable(GLenum a) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glDisable(a);
}
extern "C" void __real_glBindTexture(GLenum a, GLuint b);
extern "C" void __wrap_glBindTexture(GLenum a, GLuint b) {
    // Requests are counted, not actual changes: binding the texture that is already bound still
    // adds one to both totals.
    ++GLCount.calls;
    ++GLCount.states;
    __real_glBindTexture(a, b);
}
extern "C" void __real_glBlendFunc(GLenum a, GLenum b);
extern "C" void __wrap_glBlendFunc(GLenum a, GLenum b) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glBlendFunc(a, b);
}
extern "C" void __real_glDepthFunc(GLenum a);
extern "C" void __wrap_glDepthFunc(GLenum a) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glDepthFunc(a);
}
extern "C" void __real_glDepthMask(GLboolean a);
extern "C" void __wrap_glDepthMask(GLboolean a) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glDepthMask(a);
}
extern "C" void __real_glDepthRange(GLclampd a, GLclampd b);
// The linker compares names only, not parameter types, so these must match the GL prototype. With
// float in place of the double-precision GLclampd it would still link but pass wrong values.
extern "C" void __wrap_glDepthRange(GLclampd a, GLclampd b) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glDepthRange(a, b);
}
extern "C" void __real_glColorMask(GLboolean a, GLboolean b, GLboolean c, GLboolean d);
extern "C" void __wrap_glColorMask(GLboolean a, GLboolean b, GLboolean c, GLboolean d) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glColorMask(a, b, c, d);
}
extern "C" void __real_glStencilFunc(GLenum a, GLint b, GLuint c);
extern "C" void __wrap_glStencilFunc(GLenum a, GLint b, GLuint c) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glStencilFunc(a, b, c);
}
extern "C" void __real_glStencilOp(GLenum a, GLenum b, GLenum c);
extern "C" void __wrap_glStencilOp(GLenum a, GLenum b, GLenum c) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glStencilOp(a, b, c);
}
extern "C" void __real_glTexEnvi(GLenum a, GLenum b, GLint c);
extern "C" void __wrap_glTexEnvi(GLenum a, GLenum b, GLint c) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glTexEnvi(a, b, c);
}
extern "C" void __real_glTexParameteri(GLenum a, GLenum b, GLint c);
extern "C" void __wrap_glTexParameteri(GLenum a, GLenum b, GLint c) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glTexParameteri(a, b, c);
}
extern "C" void __real_glPushAttrib(GLbitfield a);
extern "C" void __wrap_glPushAttrib(GLbitfield a) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glPushAttrib(a);
}
extern "C" void __real_glPopAttrib();
// One pop can restore many values at once, yet it counts as a single state change. A push and pop
// pair adds two to both totals.
extern "C" void __wrap_glPopAttrib() {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glPopAttrib();
}
extern "C" void __real_glLightfv(GLenum a, GLenum b, const GLfloat* c);
// The pointer goes through untouched; GL reads the values during the call, so nothing has to be
// kept here.
extern "C" void __wrap_glLightfv(GLenum a, GLenum b, const GLfloat* c) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glLightfv(a, b, c);
}
extern "C" void __real_glMaterialfv(GLenum a, GLenum b, const GLfloat* c);
extern "C" void __wrap_glMaterialfv(GLenum a, GLenum b, const GLfloat* c) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glMaterialfv(a, b, c);
}
extern "C" void __real_glPolygonMode(GLenum a, GLenum b);
extern "C" void __wrap_glPolygonMode(GLenum a, GLenum b) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glPolygonMode(a, b);
}
extern "C" void __real_glCullFace(GLenum a);
extern "C" void __wrap_glCullFace(GLenum a) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glCullFace(a);
}
extern "C" void __real_glFrontFace(GLenum a);
extern "C" void __wrap_glFrontFace(GLenum a) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glFrontFace(a);
}
extern "C" void __real_glScissor(GLint a, GLint b, GLsizei c, GLsizei d);
extern "C" void __wrap_glScissor(GLint a, GLint b, GLsizei c, GLsizei d) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glScissor(a, b, c, d);
}
extern "C" void __real_glShadeModel(GLenum a);
extern "C" void __wrap_glShadeModel(GLenum a) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glShadeModel(a);
}
extern "C" void __real_glDrawBuffer(GLenum a);
extern "C" void __wrap_glDrawBuffer(GLenum a) {
    ++GLCount.calls;
    ++GLCount.states;
    __real_glDrawBuffer(a);
}

// Other calls.
extern "C" void __real_glBegin(GLenum a);
// Counted as a call only. Example: one glEnable, glBegin, three glVertex2f and glEnd leave calls
// at 6 and states at 1. Wrappers must add no GL query such as glGetError, because GL forbids it
// between glBegin and glEnd.
extern "C" void __wrap_glBegin(GLenum a) {
    ++GLCount.calls;
    __real_glBegin(a);
}
extern "C" void __real_glEnd();
extern "C" void __wrap_glEnd() {
    ++GLCount.calls;
    __real_glEnd();
}
extern "C" void __real_glVertex2f(GLfloat a, GLfloat b);
// Each vertex is one call, so grouping shows in the total: 100 quads in their own glBegin and
// glEnd pairs make 600 vertex and pair calls, in one shared pair 402.
extern "C" void __wrap_glVertex2f(GLfloat a, GLfloat b) {
    ++GLCount.calls;
    __real_glVertex2f(a, b);
}
extern "C" void __real_glVertex2fv(const GLfloat* a);
extern "C" void __wrap_glVertex2fv(const GLfloat* a) {
    ++GLCount.calls;
    __real_glVertex2fv(a);
}
extern "C" void __real_glVertex3f(GLfloat a, GLfloat b, GLfloat c);
extern "C" void __wrap_glVertex3f(GLfloat a, GLfloat b, GLfloat c) {
    ++GLCount.calls;
    __real_glVertex3f(a, b, c);
}
extern "C" void __real_glVertex3d(GLdouble a, GLdouble b, GLdouble c);
extern "C" void __wrap_glVertex3d(GLdouble a, GLdouble b, GLdouble c) {
    ++GLCount.calls;
    __real_glVertex3d(a, b, c);
}
extern "C" void __real_glTexCoord2f(GLfloat a, GLfloat b);
extern "C" void __wrap_glTexCoord2f(GLfloat a, GLfloat b) {
    ++GLCount.calls;
    __real_glTexCoord2f(a, b);
}
extern "C" void __real_glColor4f(GLfloat a, GLfloat b, GLfloat c, GLfloat d);
// The current colour is GL state too, but it is left out of states, so per-vertex colours do not
// swell that total.
extern "C" void __wrap_glColor4f(GLfloat a, GLfloat b, GLfloat c, GLfloat d) {
    ++GLCount.calls;
    __real_glColor4f(a, b, c, d);
}
extern "C" void __real_glTranslatef(GLfloat a, GLfloat b, GLfloat c);
extern "C" void __wrap_glTranslatef(GLfloat a, GLfloat b, GLfloat c) {
    ++GLCount.calls;
    __real_glTranslatef(a, b, c);
}
extern "C" void __real_glRotatef(GLfloat a, GLfloat b, GLfloat c, GLfloat d);
extern "C" void __wrap_glRotatef(GLfloat a, GLfloat b, GLfloat c, GLfloat d) {
    ++GLCount.calls;
    __real_glRotatef(a, b, c, d);
}
extern "C" void __real_glScalef(GLfloat a, GLfloat b, GLfloat c);
extern "C" void __wrap_glScalef(GLfloat a, GLfloat b, GLfloat c) {
    ++GLCount.calls;
    __real_glScalef(a, b, c);
}
extern "C" void __real_glLoadIdentity();
extern "C" void __wrap_glLoadIdentity() {
    ++GLCount.calls;
    __real_glLoadIdentity();
}
extern "C" void __real_glPushMatrix();
extern "C" void __wrap_glPushMatrix() {
    ++GLCount.calls;
    __real_glPushMatrix();
}
extern "C" void __real_glPopMatrix();
extern "C" void __wrap_glPopMatrix() {
    ++GLCount.calls;
    __real_glPopMatrix();
}
extern "C" void __real_glMatrixMode(GLenum a);
// Matrix mode and the matrix functions above also alter GL state but raise calls only; states
// covers just the first group.
extern "C" void __wrap_glMatrixMode(GLenum a) {
    ++GLCount.calls;
    __real_glMatrixMode(a);
}
extern "C" void __real_glClear(GLbitfield a);
// One clear counts as one call whatever buffers the mask names, so the totals measure the number
// of calls and not the pixels touched.
extern "C" void __wrap_glClear(GLbitfield a) {
    ++GLCount.calls;
    __real_glClear(a);
}
