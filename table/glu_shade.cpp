// Per-vertex colours of a card face: the grey gradient of hand cards, the tint of cards that
// cannot be chosen, lifted cards, faded cards by the hide style, and the fading mirror image.
#include <GL/gl.h>

#include <algorithm>

#include "framework/qlxapp.h"
#include "table/glu_draw.h"

namespace {
bool RummyGame() {
    return CurrentTableHooks().SoftHandShade;
}

bool SoftShadowOption() {
    TQLXApplication* app = QLXApp();
    return app && app->effSoftShadows;
}
}  // namespace

void CardShadeValue(float u, float v, float& colour, float& alpha) {
    const TCardMeshState& m = CardMesh;
    float L = m.L;
    if (m.lifted && m.g > 0) L = std::max(L, std::min(1.0f, 3 * m.g));
    const float h = m.h;
    float c;
    if (!SoftShadowOption() || SceneOptions().simpleShading) {
        c = 1 - (1.08f - v) * h * (RummyGame() ? 0.15f : 0.25f);
    } else if (RummyGame()) {
        c = 1 - (1.08f - v) * h * 0.12f;
    } else if (CurrentTableHooks().GreyHandShade) {
        const float k = (1.08f - v) * h;
        const float gray = static_cast<float>(SceneEnv.param.gray) - 12;
        c = 1 - k * k * (m.pile == 1 ? 0.3f : 0.22f) / 38 * gray;
    } else {
        c = 1 - (1.08f - v) * h * 0.2f;
    }
    float a = L;
    if (SceneOptions().noShading) c = 1;
    float d = 1;
    if (CurrentTableHooks().TrickFadesWithTint && !cg.gs.tutorial) d = 8 * 0.16f * a - 0.22f;
    if (m.pile == 12) {
        a = (1 - u) * 0.35f + 0.65f * v;
        if (CurrentTableHooks().DeepTrickShade)
            c = 0.5f * c * a + 0.1f * (c + a) + 0.4f;
        else
            c = 0.4f * c * a + 0.1f * (c + a) + 0.55f;
        colour = (d + 0.1f) * c;
        alpha = d;
        return;
    }
    if (m.pile == 1) {
        a = (1 - u) * 0.35f + 0.65f * v;
        if (m.moving && (m.target == 11 || m.target == 12 || m.target == 13)) a += 0.45f * m.progress + 0.2f;
        c = 1.2f * c * a - 0.4f + 0.1f * (c + a);
        if (cg.gs.tutorial && cg.gs.phase == 9) {
            if (c < 0.5f) c = std::max(1.1f * c + 0.05f, 0.4f);
            if (c < 0.4f) c = std::max(1.1f * c + 0.05f, 0.3f);
            if (c < 0.3f) c = std::max(1.1f * c + 0.05f, 0.2f);
        }
        colour = (d + 0.1f) * c;
        alpha = d;
        return;
    }
    const int style = SceneEnv.hideStyle;
    if (a < 1 && style == 3) {
        colour = c;
        alpha = a;
    } else if (a < 1 && style != 2) {
        c = 0.8f * c * a + 0.1f * (c + a);
        colour = c;
        alpha = c;
    } else {
        a = 1 - 1.35f * (1 - a);
        c = 0.8f * c * a + 0.1f * (c + a);
        colour = c;
        alpha = 1;
    }
}

void CardShadeColour(float u, float v) {
    if (DrawPass != dpScene) return;
    float c = 1, a = 1;
    CardShadeValue(u, v, c, a);
    glColor4f(c, c, c, a);
}

void ReflectionEndAlphas(float d, float w, float& rA, float& rB) {
    // A table set without a fade distance mirrors the card evenly (no fade with height).
    const float fade = SceneEnv.param.ref_weg > 0 ? d / static_cast<float>(SceneEnv.param.ref_weg) : 0;
    auto end = [&](float extra) {
        float r = 1 - fade / 2.4f - extra;
        if (r < 0.2f) r = std::min(0.2f, 1 - fade / 3.6f - extra);
        if (r < 0.1f) r = 0.1f;
        return r;
    };
    rA = end(w);
    rB = end(0);
}

void ReflectionColour(float v) {
    if (DrawPass != dpMirror) return;
    glColor4f(1, 1, 1, ReflectionAlpha(v));
}

float ReflectionAlpha(float v) {
    const TCardMeshState& m = CardMesh;
    const float k = static_cast<float>(SceneEnv.param.reflection) / 99.0f;
    float alpha = k * m.rA * v + k * m.rB * (1 - v);
    if (m.dimmed) alpha = 2 * alpha - 1;
    if (alpha < 0) alpha = 0;
    if (const TTableHooks& game = CurrentTableHooks(); game.MirrorAlpha)
        alpha = game.MirrorAlpha(alpha, m.pile, m.moving, m.target, m.card, v);
    if (m.moving && m.target == -1) alpha = std::min(alpha, 0.1f);
    if (IsSideMeldReflection()) {
        alpha = std::min(0.25f, 1 - v - 0.05f);
        if (m.lifted) alpha -= 0.12f * m.g;
    }
    return alpha;
}
