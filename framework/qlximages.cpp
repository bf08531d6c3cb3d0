// Image and icon drawing: pictures and icons of the icon sheet as screen quads in layout units.
#include <GL/gl.h>

#include "framework/qlxapp.h"
#include "framework/qlxservices.h"

namespace {

// A w x h rectangle centred on the origin, texture s from s0 to s1 and t from t0 to t1.
void TexturedQuad(float w, float h, float s0, float s1, float t0, float t1) {
    // The corners run anticlockwise from the bottom left, so the front face looks at the viewer
    // under GL's default winding. The value t0 belongs to the bottom edge and t1 to the top.
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(-w / 2, -h / 2);
    glTexCoord2f(s1, t0);
    glVertex2f(w / 2, -h / 2);
    glTexCoord2f(s1, t1);
    glVertex2f(w / 2, h / 2);
    glTexCoord2f(s0, t1);
    glVertex2f(-w / 2, h / 2);
    glEnd();
}

// A plain rectangle centred on the origin, in layout units; texture coordinates from the origin
// over 0.99 of the extents (the small inset keeps neighbouring icons out of the edges).
void PanelQuad(float width, float height, float s0, float t0, float sw, float th) {
    // The fixed 0.002 offset is added to whatever start the caller passes; a caller that needs
    // exact texture edges must cancel both it and the 0.99.
    const float a = s0 + 0.002f, b = s0 + 0.002f + sw * 0.99f;
    const float c = t0 + 0.002f, d = t0 + 0.002f + th * 0.99f;
    TexturedQuad(width / 639.0f, height / 639.0f, a, b, c, d);
}

// The sheet is read as eight columns of 0.125 and bands of 0.2. Icon 10 is column 2 of band 1,
// which gives s0 = 0.25 and t0 = 0. Icon 1 is the exception: it spans four columns, s 0.125 to
// 0.625. The caller keeps n within 0..39.
void IconCell(int n, float& s0, float& t0, float& sw, float& th) {
    s0 = 0.125f * static_cast<float>(n % 8);
    sw = n == 1 ? 0.625f - 0.125f : 0.125f;
    // Band 0 lies at t -0.2 .. 0: the repeat wrap folds it to the top strip of the sheet.
    t0 = 0.2f * static_cast<float>(n / 8) - 0.2f;
    th = 0.2f;
}

}  // namespace

// The image number picks the source: 0..39 is an icon, 40 and up a texture name, and -1 to -5
// plain boxes with their own colours. Mode 4 turns any number into a spinning icon. The blend
// argument carries codes (-8, -7, 2) as well as the red level of a tinted box, so a new value must
// not collide with them.
void TQLXApplication::DrawImage(int image, float x, float y, float width, float height, int emboss, bool tint,
                                float blend, float relief, int mode, float alpha, float repeatS2, float repeatS1,
                                float extentT) {
    if (!glReady) return;
    glDisable(GL_LIGHTING);
    // The matrix is rebuilt from identity and never pushed, so the rotations and scales below need
    // no undoing. The model-view matrix must be the current one, as BeginGuiViewport leaves it.
    glLoadIdentity();
    float e = 0;
    // A positive e moves the picture left and up, a negative one right and down, by about 1.6
    // layout units. Emboss 1 does so only in mode 0, and neither does without relief.
    if (relief > 1e-5f && ((emboss == 1 && mode == 0) || emboss == 2)) e = emboss == 1 ? 0.0025f : -0.0025f;
    glTranslatef(-0.635f - e, 0.476f + e, -1.5f);
    glTranslatef(x / 637.0f, -y / 637.0f, 0);
    // Icons come from the icon sheet.
    const bool icon = (image >= 0 && image < 40) || mode == 4;
    // Mode 4 may bring a number outside 0..39: 47 becomes icon 7. The remainder keeps the sign in
    // C++, so -3 stays -3 and needs the 40 added to become 37.
    int iconNumber = image % 40;
    if (iconNumber < 0) iconNumber += 40;
    const int texture = icon ? textures.iconSheet : image;
    // Blending, unless tinted.
    const bool blending = !(tint || options.noBlend);
    if (blending)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    float v = 1;
    if (blend == -8) {
        // Here relief is a brightness, used by the -8 branch below, which also sets its own blend
        // function.
        v = relief;
    } else if (blend == -7) {
        // Additive drawing. The code is then cleared so that it cannot reach the red component of
        // a tint.
        glBlendFunc(GL_ONE, GL_ONE);
        blend = 0;
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (alpha < 1) v *= alpha;
    glColor4f(1, 1, 1, v);
    // The quad is centred on the given box.
    glTranslatef((image == -4 ? width / 10 : width) / 2 / 639.0f, -height / 2 / 639.0f, 0);
    float s0 = 0, t0 = 0, sw = 1, th = 1;
    if (icon) IconCell(iconNumber, s0, t0, sw, th);
    const bool hadCulling = glIsEnabled(GL_CULL_FACE);
    if (mode == 4) {
        gui.anglesDrawn = 1;
        // A spinning icon shows both faces.
        if (blend == 2) glTranslatef(0, 0, -0.1f);
        // The origin already lies at the centre of the box, so the icon turns about its own
        // middle.
        glRotatef(angles[0], 1, 0, 0);
        glRotatef(angles[1], 0, 1, 0);
        glRotatef(angles[2], 0, 0, 1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        PanelQuad(width, height, s0, t0, sw, th);
        // Half a turn about x makes the second quad face the other way in the same plane, so one
        // of the two survives back-face culling at any angle.
        glRotatef(180, 1, 0, 0);
        PanelQuad(width, height, s0, t0, sw, th);
    } else if (blend == -8) {
        // The second face.
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glColor4f(v, v, v, 1);
        // Each channel is weighted by its own source value: black leaves the background as it is,
        // full white replaces it.
        glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
        glEnable(GL_BLEND);
        if (icon)
            PanelQuad(width, height, s0, t0, sw, th);
        else
            PanelQuad(width, height, 0, 0, repeatS1 * repeatS2, extentT);
    } else {
        // Texture or plain colour.
        const bool textured = image >= 0 && !tint;
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        // These colours replace the one set from v. For -2 the opacity is 0.56 at alpha 1 and
        // reaches zero at alpha 0.125.
        switch (image) {
        case -1:
            glColor4f(0, 0, 0, 0.4f * alpha);
            break;
        case -2:
            glColor4f(1, 1, 1, 0.64f * alpha - 0.08f);
            break;
        case -3:
            glColor4f(1, 1, 1, 0.45f * alpha);
            break;
        case -4:
            glColor4f(1, 1, 1, alpha);
            break;
        case -5:
            glColor4f(1, 1, 1, 0.4f * alpha);
            break;
        default:
            break;
        }
        // Opaque drawing: v now dims the picture instead of making it transparent. It follows the
        // switch so that it overrides a box colour, and the tint after it overrides both.
        if (mode == 10) {
            glDisable(GL_BLEND);
            glColor4f(v, v, v, 1);
        }
        if (tint) glColor4f(blend, 0, 0, v);
        if (!icon && image >= 40) {
            // A whole texture; on the tilted table view it lies in the table's plane.
            const int viewStep = QLXNeighbours().TableViewStep ? QLXNeighbours().TableViewStep() : 0;
            const bool topView = QLXNeighbours().IsTopView && QLXNeighbours().IsTopView();
            if (topView && (viewStep == 1 || viewStep == 2)) {
                // GL applies the last call to the quad first: it is doubled about its centre, then
                // shifted and turned, then tilted. Reordering these calls would change the shift
                // as well.
                glRotatef(-25, 1, 0, 0);
                const int layout = QLXNeighbours().EnvLayoutKind ? QLXNeighbours().EnvLayoutKind() : 0;
                if (layout == 1) {
                    glRotatef(-25, 0, 0, 1);
                    glTranslatef(-0.313f, 0.313f, 0);
                } else if (layout == 3) {
                    glRotatef(-70, 0, 0, 1);
                }
                glScalef(2, 2, 2);
            }
            // The arguments cancel the offset and the 0.99 of PanelQuad, so the texture runs
            // exactly from 0 to the repeat count; repeats of 2 and 1.5 give s 0 to 3.
            PanelQuad(width, height, -0.002f, -0.002f, repeatS1 * repeatS2 / 0.99f, extentT / 0.99f);
        } else if (image == -4) {
            // The box shrinks to a tenth of its width. The centring above used the same tenth, so
            // its left edge stays at x: a width of 100 gives a strip from x to x + 10.
            glScalef(0.1f, 1, 1);
            PanelQuad(width, height, 0, 0, 1, 1);
        } else {
            // Icons and boxes: plain rectangles.
            PanelQuad(width, height, s0, t0, sw, th);
        }
    }
    if (hadCulling) glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Undoes the additive function for whoever blends next.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Lighting and texturing are set from the options, not from their state on entry, so a caller
    // that had them off gets them back on.
    if (!options.lightingOff) glEnable(GL_LIGHTING);
    if (!options.wireframe) glEnable(GL_TEXTURE_2D);
}

// Draws a vertical three-part bar whose end caps keep their height while the middle stretches. The
// quads hang down from the top left corner, so there is no centring step as in DrawImage.
void TQLXApplication::DrawBar(int image, float x, float y, float width, float height, int, bool red, float alpha) {
    if (!glReady) return;
    glDisable(GL_LIGHTING);
    glLoadIdentity();
    glTranslatef(-0.635f, 0.476f, -1.5f);
    glTranslatef(x / 637.0f, -y / 637.0f, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, alpha);
    // The later colour wins: red overrides both box colours and ignores alpha, as the box colours
    // do.
    if (image == -1) glColor4f(0, 0, 0, 0.4f);
    if (image == -2) glColor4f(0, 0, 1, 0.4f);
    if (red) glColor4f(1, 0, 0, 1);
    // Positive numbers below 40 are texture names here, not icons as in DrawImage; zero and
    // negative numbers draw untextured.
    if (image > 0) {
        glEnable(GL_TEXTURE_2D);
        // The bar-icon number stands for the whole icon sheet.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(image == textures.icons.bar ? textures.iconSheet : image));
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    const float w = width / 639.0f, h = height / 639.0f, cap = 0.00782f;
    // A cap is about 5 units high. A height of 20 leaves 10 for the middle; below 10 the middle is
    // empty and the bar still takes up both caps, about 10 units.
    const float mid = h - 2 * cap > 0 ? h - 2 * cap : 0;
    const float rows[4] = {0, -cap, -cap - mid, -2 * cap - mid};
    // The caps take 0.08 of t each and the middle 0.24, within column 5 of the icon sheet, bands 3
    // and 4.
    const float ts[4] = {0.4f, 0.48f, 0.72f, 0.8f};
    glBegin(GL_QUADS);
    for (int i = 0; i < 3; ++i) {
        glTexCoord2f(0.625f, ts[i + 1]);
        glVertex2f(0, rows[i + 1]);
        glTexCoord2f(0.75f, ts[i + 1]);
        glVertex2f(w, rows[i + 1]);
        glTexCoord2f(0.75f, ts[i]);
        glVertex2f(w, rows[i]);
        glTexCoord2f(0.625f, ts[i]);
        glVertex2f(0, rows[i]);
    }
    glEnd();
    glDisable(GL_BLEND);
    if (!options.lightingOff) glEnable(GL_LIGHTING);
    if (!options.wireframe) glEnable(GL_TEXTURE_2D);
}

void TQLXApplication::DrawTextureRegion(int texture, float x, float y, float width, float height, int emboss,
                                        float sStart, float sEnd, float alpha, int regionKind) {
    if (!glReady) return;
    glDisable(GL_LIGHTING);
    glLoadIdentity();
    // Unlike DrawImage, the shift depends on emboss alone.
    const float e = emboss == 1 ? 0.0025f : emboss == 2 ? -0.0025f : 0.0f;
    glTranslatef(-0.635f - e, 0.476f + e, -1.5f);
    glTranslatef(x / 637.0f, -y / 637.0f, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, alpha);
    glTranslatef(width / 2 / 639.0f, -height / 2 / 639.0f, 0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    // Kind 1 shows the half from t 0 to 0.5, kind 2 the half from 0.5 to 1, and other values the
    // full height.
    const float t0 = regionKind == 2 ? 0.5f : 0.0f;
    const float t1 = regionKind == 1 ? 0.5f : 1.0f;
    // Bypasses PanelQuad, so sStart and sEnd are met exactly; passing them swapped mirrors the
    // picture.
    TexturedQuad(width / 639.0f, height / 639.0f, sStart, sEnd, t0, t1);
    glDisable(GL_BLEND);
    if (!options.lightingOff) glEnable(GL_LIGHTING);
    if (!options.wireframe) glEnable(GL_TEXTURE_2D);
}
