// Display start-up, the OpenGL context with the program's fixed GL state, the view and the
// loading screen.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "framework/qlxfonts.h"
#include "platform/process.h"
#include "platform/ticks.h"

namespace {
// Light vectors: program data that other code may change while the program runs.
GLfloat gLight0Pos[4] = {0.6f, 3.2f, 15.0f, 1.0f};
GLfloat gLight0Diffuse[4] = {0.85f, 0.85f, 0.85f, 0.85f};
GLfloat gLight0Specular[4] = {0.85f, 0.85f, 0.85f, 0.85f};
GLfloat gLight0Ambient[4] = {0.35f, 0.35f, 0.35f, 0.35f};
GLfloat gLight0Dir[3] = {0.0f, -0.15f, -1.0f};
GLfloat gLight1Pos[4] = {0.6f, 3.2f, 15.0f, 1.0f};
GLfloat gLight1Zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
GLfloat gLight1Ambient[4] = {0.2f, 0.2f, 0.2f, 0.2f};
GLfloat gLight1Dir[3] = {0.0f, 0.15f, 0.3f};

// The state saved by a reflection pass and restored after it.
const GLbitfield kReflectionState = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_POLYGON_BIT;
int gReflectionPushes = 0;

}  // namespace

void TQLXApplication::InitDisplay(int width, int height, bool reuse) {
    colourDepthFailure = 0;
    restartAllowed = 0;
    options.detailCodeInForce = options.detailCode;
    // Without a size the options choose: full screen, or the window at its chosen size.
    const bool fromOptions = width <= 0 || height <= 0;
    if (fromOptions) {
        width = std::max(options.windowWidth, 1);
        height = std::max(options.windowHeight, 1);
    }
    windowWidth = width;
    windowHeight = height;
    if (withDisplay && !reuse && !plat::HasWindow()) {
        plat::WindowRequest req;
        req.title = Title;
        req.width = width;
        req.height = height;
        if (!plat::CreateMainWindow(req)) throw EPlatformError("Could not create the OpenGL window: " + plat::LastError());
        StartPhase("window and context");
    }
    // Full screen when the options say so, else the window at its chosen size. The switches pass
    // through the running state; the start-up itself comes there only after evStartup.
    const uint8_t entryState = state;
    if (fromOptions && options.fullScreen && displayChoices.fullScreen.Count() >= 1) {
        if (!SwitchToFullScreen(-1, true) && state == qsQuit) return;
    } else {
        if (withDisplay) InitGLContext(width, height);
        if (fromOptions && !colourDepthFailure) SetWindowMode();
    }
    if (entryState == qsNotStarted && state != qsQuit) state = qsNotStarted;
    QueryGLCaps(true);
    if (!colourDepthFailure) {
        // The first display set-up comes before the main form can take the event.
        textures.suppressTexturesLoadedEvent = entryState == qsNotStarted;
        LoadFrameworkTextures();
        textures.suppressTexturesLoadedEvent = false;
        SetView(windowWidth, windowHeight);
    }
    // The window buttons as the display now stands, from the first frame on: a display started at
    // a given size passes neither the window nor the full-screen switch, which set them.
    UpdateWindowButtons();
}

void TQLXApplication::InitGLContext(int, int) {
    desktopDepth = plat::DesktopBitsPerPixel();
    // Our contexts always have 24 bits of colour or more; the check is kept for its meaning.
    if (desktopDepth <= 8) {
        colourDepthFailure = 1;
        restartAllowed = 0;
        return;
    }
    if (!plat::HasGLContext()) return;
    glReady = true;
    plat::GetClientSize(windowWidth, windowHeight);
    // The fixed GL state.
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    const GLfloat pos[4] = {-2, 4, 0, 1};
    const GLfloat diffuse[4] = {1, 1, 1, 0.5f};
    const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 0.1f};
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, diffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glEnable(GL_LIGHT0);
    SetupLights();
    glDepthFunc(GL_LEQUAL);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    if (!options.wireframe) glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    // The GL switches of the options dialog.
    if (glSwitchCulling == 1)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    if (glSwitchDepth == 1)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    static const GLenum kTrack[5] = {GL_EMISSION, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_AMBIENT_AND_DIFFUSE};
    if (glSwitchColourMaterial == 1) {
        glDisable(GL_COLOR_MATERIAL);
    } else if (glSwitchColourMaterial >= 2 && glSwitchColourMaterial <= 6) {
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, kTrack[glSwitchColourMaterial - 2]);
    }
    // The material switch names which material value to reset. (Passing the enum itself as the
    // shininess, as this switch once did, is an invalid value; the enum is the parameter name.)
    static const GLenum kMaterial[7] = {GL_EMISSION, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR,
                                        GL_AMBIENT_AND_DIFFUSE, GL_SHININESS, GL_COLOR_INDEXES};
    if (glSwitchMaterial >= 2 && glSwitchMaterial <= 8) {
        const GLenum param = kMaterial[glSwitchMaterial - 2];
        if (param == GL_SHININESS) {
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
        } else if (param != GL_COLOR_INDEXES) {
            const GLfloat zero[4] = {0, 0, 0, 1};
            glMaterialfv(GL_FRONT_AND_BACK, param, zero);
        }
    }
    options.noBlend = glSwitchBlend != 1;
    // Fog.
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 12);
    glFogf(GL_FOG_END, 40);
    // 7, 8. View and camera.
    SetView(windowWidth, windowHeight);
    glLoadIdentity();
    gluLookAt(0, 50, 20, 0, 10, -30, 0, 1, 0);
}

void TQLXApplication::SetupLights() {
    if (!glReady) return;
    glLightfv(GL_LIGHT0, GL_POSITION, gLight0Pos);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, gLight0Diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, gLight0Specular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, gLight0Ambient);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, gLight0Dir);
    glLightfv(GL_LIGHT1, GL_POSITION, gLight1Pos);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, gLight1Zero);
    glLightfv(GL_LIGHT1, GL_SPECULAR, gLight1Zero);
    glLightfv(GL_LIGHT1, GL_AMBIENT, gLight1Ambient);
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, gLight1Dir);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 128);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 10);
}

void TQLXApplication::SetView(int width, int height) {
    int screenW = 0, screenH = 0;
    plat::GetScreenSize(screenW, screenH);
    if (height > screenH) height = screenH;
    if (height < 1) height = 1;
    const double previous = aspectValue;
    switch (aspectMode) {
    case 5:
        aspectValue = 1.7066666666666668;
        break;
    case 4: {
        double a = static_cast<double>(width) / height;
        if (a > 2.0) a = 2.0;
        if (a < 1.25) a = 1.25;
        aspectValue = a;
        break;
    }
    case 2:
        aspectValue = 1.7777777777777777;
        break;
    case 1:
        aspectValue = 1.6;
        break;
    default:
        aspectValue = 1.3333333333333333;
        break;
    }
    if (aspectValue != previous) FitDialogsToAspect(false, -1, false);
    if (!fullScreenFlag) ShowWindowSize(windowWidth, windowHeight);
    if (!plat::IsMaximised()) width = static_cast<int>(std::nearbyint(height * aspectValue));
    windowMode = fullScreenFlag ? 0 : 1;
    viewportWidth = width;
    viewportHeight = height;
    if (aspectMode == 3) viewportWidth = static_cast<int>(std::nearbyint(height * 5.0 / 4.0));
    if (!glReady) return;
    if (screenTextureWidth != windowWidth || screenTextureHeight != windowHeight) PrepareScreenTextures();
    glViewport(0, 0, viewportWidth, viewportHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovBase / 4.0 * 3.0, aspectValue, 1, 50);
    glMatrixMode(GL_MODELVIEW);
}

void TQLXApplication::QueryGLCaps(bool readVersion) {
    if (!glReady) {
        noAuxBuffer = 1;
        return;
    }
    GLint aux = 0;
    glGetIntegerv(GL_AUX_BUFFERS, &aux);
    noAuxBuffer = aux < 1 ? 1 : 0;
    if (readVersion) glVersion = ParseGLVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

void TQLXApplication::UpdateEffectAvailability(int colourDepth) {
    // The graphics dialog's check boxes come with the options dialogs; the switches are kept here.
    if (colourDepth > 31) {
        effSoftShadows = effShadows && !noAuxBuffer ? effSoftShadows : 0;
        effectsUnavailable = 0;
    } else {
        effShadows = effSoftShadows = effReflections = 0;
        effectsUnavailable = 1;
    }
}

void TQLXApplication::ReleaseGLContext() {
    glReady = false;
    if (withDisplay) plat::DestroyMainWindow();
}

void TQLXApplication::ShowGLInfo() {
    if (!glReady) return;
    const GLenum names[7] = {GL_DEPTH_BITS, GL_STENCIL_BITS, GL_ALPHA_BITS, GL_RED_BITS,
                             GL_GREEN_BITS, GL_BLUE_BITS,    GL_STENCIL_FAIL};
    const char* labels[7] = {"GL_DEPTH_BITS=", "GL_STENCIL_BITS=", "GL_ALPHA_BITS=", "GL_RED_BITS=",
                             "GL_GREEN_BITS=", "GL_BLUE_BITS=",    "GL_STENCIL_FAIL="};
    std::string text;
    for (int i = 0; i < 7; ++i) {
        GLint v = 0;
        glGetIntegerv(names[i], &v);
        text += std::string(labels[i]) + std::to_string(v) + ", ";
    }
    MessageText(text, "OpenGL Information", false);
}

void TQLXApplication::SetLoadingText(const std::string& text) { loadingText = text; }

void TQLXApplication::ShowLoadingProgress(int percent, int mode) {
    if (percent > 100) percent = 100;
    loadingPercent = percent;
    if (!glReady) return;
    // The steps of a start come faster than a display shows frames: a loading frame is drawn at
    // most every 100 ms (each waits for the swap), the bar showing the step reached by then; the
    // full bar is always drawn.
    const uint32_t now = plat::GetTickCount();
    if (loadingFrameShown && now - lastLoadingFrameTick < 100 && percent < 100) return;
    loadingFrameShown = true;
    lastLoadingFrameTick = now;
    const double cpuBefore = plat::ThreadCpuMilliseconds();
    struct Account {
        TQLXApplication& app;
        double before;
        ~Account() {
            app.loadingFramesCpu += plat::ThreadCpuMilliseconds() - before;
            ++app.loadingFrames;
        }
    } account{*this, cpuBefore};
    const float bar = static_cast<float>(std::nearbyint(percent * 400.0 / 100.0));
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    if (mode != 0) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const TQLXTextureSet& t = textures;
    const float o1 = static_cast<float>(layoutOffset[0]), o2 = static_cast<float>(layoutOffset[1]),
                o3 = static_cast<float>(layoutOffset[2]);
    // Each picture only once its texture is there: the first progress steps come before them.
    const int background = mode == 1 ? t.loadPicture0 : t.loadPicture1;
    if (background >= 40)
        DrawImage(background, -o1, mode == 1 ? -o2 : o3 - o2, 808 + 2 * o1, 608 + 2 * o2);
    if (t.loadBackground >= 40) DrawImage(t.loadBackground, 200, 558, 400, 14);
    if (t.windowBackground >= 40 && bar > 0)
        DrawImage(t.windowBackground, 200, 558, bar, 14, 0, false, 0, 0, 0, 1, 1, bar / 400.0f);
    if (mode == 1) {
        if (t.titlePicture2 >= 40) DrawImage(t.titlePicture2, 220, 100, 365, 350);
        TQLXFontTables& ft = QLXFonts();
        const int previous = ft.CurrentFont;
        ft.CurrentFont = 2;
        if (!loadingText.empty() && ft.FontTextures[2] >= 40) DrawText(loadingText, 0, 0.8f, 200, 530, 0, 2);
        ft.CurrentFont = previous;
    }
    SwapFrame();
}

void TQLXApplication::SwapFrame() {
    if (options.sparseDrawing && info.frameCounter % 200 != 0) return;
    if (glReady) plat::SwapBuffers();
}

void TQLXApplication::BindBaseTexture() {
    if (!glReady) return;
    glBindTexture(GL_TEXTURE_2D, baseTexture);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

bool TQLXApplication::SoftShadowsActive() const { return effShadows && effSoftShadows && !noAuxBuffer; }

void TQLXApplication::BeginReflectionPass() {
    glPushAttrib(kReflectionState);
    ++gReflectionPushes;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_DEPTH_TEST);
    reflectionPassFlag = 1;
}

void TQLXApplication::EndReflectionPass() {
    reflectionPassFlag = 0;
    if (gReflectionPushes > 0) {
        glPopAttrib();
        --gReflectionPushes;
    }
    // The stencil marks stay for the blur overlay; the pass state is saved again for the finish.
    glPushAttrib(kReflectionState);
    ++gReflectionPushes;
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 0, 255);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDepthFunc(GL_LEQUAL);
}

void TQLXApplication::FinishReflectionPass() {
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);
    if (gReflectionPushes > 0) {
        glPopAttrib();
        --gReflectionPushes;
    }
}
