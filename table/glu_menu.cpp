// Numbers drawn with a card (they move, tilt and reflect with it) and the flying cards behind the
// main menu.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/controller.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"

// --- Labels on cards ----------------------------------------------------------------------------
namespace {
bool GroupOf(int index, THand& cards, int& position) {
    const TMeldContainerHooks& mc = MeldContainer();
    if (!mc.GetGroupCards || index < 1 || index > spi(12).anzahl)
        return false;
    const TCardSlot& s = spi(12).slot(index);
    if (s.gruppe <= 0)
        return false;
    mc.GetGroupCards(s.gruppe, cards);
    position = s.gruppenpos;
    return true;
}
}  // namespace

void DrawCardLabels(int pile, int index, bool backside) {
    if (DrawPass != dpScene || ReducedDetail || pile < 1 || index < 1)
        return;
    const float cs = cg.gs.cardScale;
    const TTableHooks& game = CurrentTableHooks();
    const TSpieler& pl = spi(pile);
    const int n = SeatCount;
    // Go Fish: each seat's share of the hands.
    if (pile >= 15 && pile <= 14 + n && game.HandShare) {
        const std::string text = std::to_string(game.HandShare(pile));
        if (pile == 15 && index == pl.anzahl) {
            glPushMatrix();
            glRotatef(90, 0, 0, 1);
            glTranslatef(90.0f / 639, -180.0f / 639, 50.0f / 639);
            DrawTableLabel(text, pile - 14, false, 1.0f);
            glPopMatrix();
        } else if (pile != 15 && index == 1) {
            glPushMatrix();
            glRotatef(-90, 0, 0, 1);
            glTranslatef(-270.0f / 639, -50.0f / 639, 50.0f / 639);
            DrawTableLabel(text, pile - 14, false, 1.0f);
            glPopMatrix();
        }
    }
    if (game.Layout.StockCountLabel && pile == 11 && backside) {
        const TSpieler& stock = spi(11);
        const int carrier = StockCountCarrier(
            stock.anzahl, [&stock](int i) { return stock.slot(i).bewegt != 0; },
            [&stock](int i) { return static_cast<int>(stock.slot(i).animart); });
        if (carrier == index) {
            glPushMatrix();
            glScalef(cs / 1.05f, cs / 1.05f, cs / 1.05f);
            if (IsSideView()) {
                glTranslatef(0, 150.0f / 639, 55.0f / 639);
                glRotatef(-37, 1, 0, 0);
                glRotatef(-180, 0, 0, 1);
                glTranslatef(-210.0f / 639, -130.0f / 639, -10.0f / 639);
            } else {
                glRotatef(-10, 1, 0, 0);
                glRotatef(-180, 0, 0, 1);
                glTranslatef(-210.0f / 639, -230.0f / 639, 30.0f / 639);
            }
            DrawTableLabel(std::to_string(index), 0, false, 1.0f);
            glPopMatrix();
        }
    }
    if (game.Layout.MeldOwnerLabels && pile == 12) {
        THand cards;
        int position = 0;
        if (GroupOf(index, cards, position)) {
            const int owner = MeldOwnerLabel(position, cards.anz, cards.owner);
            if (owner > 0) {
                glPushMatrix();
                if (IsSideView()) {
                    glScalef(cs / 0.82f, cs / 0.82f, cs / 0.82f);
                    glTranslatef(0, 150.0f / 639, 55.0f / 639);
                    glRotatef(-55, 1, 0, 0);
                }
                // Right of the card's index, so that the owner's number never hides the rank, and
                // clear of the card's right edge, where the next group of the row begins.
                glTranslatef(static_cast<float>(SceneEnv.cardWidth) * 0.3f / 639, 0, 0);
                DrawMeldOwnerLabel(owner, spi(12).slot(index).gruppe);
                glPopMatrix();
            }
        }
    }
    // The points of the trick piles.
    const bool points = pile >= 7 && pile < 7 + game.Layout.TrickPointsPiles;
    if (points && index == pl.anzahl) {
        glPushMatrix();
        DrawTableLabel(GameTrickPointsText(pile), game.Layout.TrickPointsPerPile ? pile + 70 : 0, false, 1.0f);
        glPopMatrix();
    }
}

void DrawMeldGroupPanel(int index) {
    TQLXApplication* app = QLXApp();
    const TMeldContainerHooks& mc = MeldContainer();
    if (!app || !mc.CardPosition)
        return;
    THand cards;
    int position = 0;
    if (!GroupOf(index, cards, position))
        return;
    const float cs = cg.gs.cardScale;
    const float CW = static_cast<float>(SceneEnv.cardWidth);
    float hp = 35 * cs, wp = (0.88f * CW + 11) * cs;
    // The panel stands out from the card's foot edge: hung higher up the card, the camera of the side
    // view sees it edge-on, as a dark line across the whole group.
    glTranslatef(-8 * cs / 639, 3 * cs / 639, -0.7f * hp / 639);
    glRotatef(-90, 1, 0, 0);
    const int group = spi(12).slot(index).gruppe;
    // The panel reaches the group's last card that is already part of it.
    int last = 1;
    for (int k = 2; k <= cards.anz; ++k) {
        for (int i = 1; i <= spi(12).anzahl; ++i) {
            const TCardSlot& s = spi(12).slot(i);
            if (s.gruppe == group && s.gruppenpos == k && (!s.bewegt || s.zielstapel == 12))
                last = k;
        }
    }
    if (last > 1) {
        TPlacement a, b;
        mc.CardPosition(group, 1, 0, 0, a);
        mc.CardPosition(group, last, 0, 0, b);
        wp += 0.86f * (b.pos[0] - a.pos[0]);
        hp += 0.86f * (b.pos[2] - a.pos[2]);
    }
    // The panel hangs from the current origin in units of 1/637; the centred mode draws in units
    // of 0.002276 from the same corner.
    const float k = (1.0f / 637) / 0.002276f;
    glScalef(k, k, 1);
    app->DrawSurfacePanel(11, 30, 30, 0, 0, wp, hp, 1.0f, 0, 1);
}

// --- Menu background ----------------------------------------------------------------------------
TMenuCard MenuCards[11];
int32_t MenuBackgroundTexture = 0;

void ResetMenuCard(TMenuCard& c) {
    c.x = 380;
    c.y = 1800;
    c.z = static_cast<float>(c.slot) * 350 / 2 - 2000;
    c.vx = static_cast<float>((RandomReal() - 0.56) * 600);
    c.vy = -1500;
    c.vz = static_cast<float>(RandomReal() * 0);
    for (float& w : c.w)
        w = static_cast<float>((RandomReal() - 0.5) * 300);
    c.suit = Random(3) + 1;
    c.rank = static_cast<int>(std::nearbyint(RandomReal() * 5)) + 1;
    c.texture = FaceTextures[c.suit][c.rank];
    c.kipp = RandomReal() > 0.5 ? 1 : 0;
    c.skew = static_cast<float>(RandomReal());
    c.amplitude = static_cast<float>(std::nearbyint(RandomReal() * 10));
    c.launch = 0;
}

void InitMenuScene() {
    cg.gs.cardScale = 1.0f;
    Randomize();
    for (int i = 1; i <= 10; ++i) {
        TMenuCard& c = MenuCards[i];
        c.number = i;
        c.slot = i;
        ResetMenuCard(c);
        c.y = static_cast<float>(i) * 1000 / 3 + 500;
        c.vy = c.vy / 6 - c.y / 5;
        c.launch = 1;
    }
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL())
        return;
    glMatrixMode(GL_PROJECTION);
    SetupCamera();
    gluPerspective(47.0 / 4 * 3, app->aspectValue, 1.0, 50.0);
    glMatrixMode(GL_MODELVIEW);
}

namespace {
float MenuCardBend(const TMenuCard& c) {
    return std::sin(c.phase / 180 * 3.14159f) * c.amplitude * 2.5f;
}
}  // namespace

void StepMenuScene(float fps, bool paused) {
    const float t = fps > 0.1f ? 0.8f / fps : 0.0f;
    for (int i = 1; i <= 10; ++i) {
        TMenuCard& c = MenuCards[i];
        if (paused)
            continue;
        if (t != 0) {
            const float s = t * (1 + 0.1f * static_cast<float>(i % 3));
            c.phase += 100 * s;
            if (c.phase > 360)
                c.phase -= 360;
            c.x += c.vx * s;
            c.y += c.vy * s;
            c.z += c.vz * s;
            for (int k = 0; k < 3; ++k)
                c.a[k] += c.w[k] * s;
            if (!c.launch)
                c.vy += 600 * s;
        }
        for (float& a : c.a)
            if (a > 10000 || a < -10000)
                a = 0;
        if (c.y < 600)
            c.launch = 0;
        if (c.y > 2600 || c.y < -800)
            ResetMenuCard(c);
        if (c.z > 0)
            c.vz -= 20;
    }
}

namespace {
// The projection and viewport the cards were last drawn with: the boxes of the next frame's cards
// are found under them, before anything of that frame is drawn.
GLdouble MenuCardsProjection[16] = {};
GLint MenuCardsViewport[4] = {};
bool MenuCardsDrawn = false;
// Each card's window box as last found (both sides), for the passes of a frame drawn in boxes: a
// card that lies wholly outside a pass's box is left out of it.
TWindowBox MenuCardBoxes[11];

bool Meets(const TWindowBox& a, const GLint box[4]) {
    return a.x0 < box[0] + box[2] && box[0] < a.x1 && a.y0 < box[1] + box[3] && box[1] < a.y1;
}
}  // namespace

void DrawMenuBackground() {
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL())
        return;
    glDepthMask(GL_FALSE);
    if (MenuBackgroundTexture != 0) {
        const float mx = static_cast<float>(app->layoutOffset[0]), my = static_cast<float>(app->layoutOffset[1]);
        app->BeginGuiViewport();
        app->DrawImage(MenuBackgroundTexture, -mx, -my, 808 + 2 * mx, 608 + 2 * my);
        app->EndGuiViewport();
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void DrawMenuCards() {
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // The cards meet only each other: the hidden table under the background picture leaves no
    // depth to cut them.
    glClear(GL_DEPTH_BUFFER_BIT);
    ReducedDetail = 0;
    // The cards are always drawn as in the main pass, whatever pass the table drew last.
    const int32_t drawPass = DrawPass;
    DrawPass = dpScene;
    // The cards fly behind the dialogs: the dialogs' windows are see-through, so the cards are left
    // out where a window lies instead of showing through it.
    app->MaskShownDialogs();
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glGetDoublev(GL_PROJECTION_MATRIX, MenuCardsProjection);
    glGetIntegerv(GL_VIEWPORT, MenuCardsViewport);
    MenuCardsDrawn = true;
    GLint pass[4] = {0, 0, 0, 0};
    const bool boxed = app->redraw.boxedPass;
    if (boxed)
        glGetIntegerv(GL_SCISSOR_BOX, pass);
    for (int i = 1; i <= 10; ++i) {
        const TMenuCard& c = MenuCards[i];
        // Left out, a card also leaves out the depth clear before it: the next card drawn clears
        // for itself.
        if (boxed && !Meets(MenuCardBoxes[i], pass))
            continue;
        const float bend = MenuCardBend(c);
        if (app->windowHeight >= 768)
            glClear(GL_DEPTH_BUFFER_BIT);
        DrawCard(c.texture, c.kipp != 0, false, c.x, c.y, c.z, 200, 350, 7, bend, c.skew, c.a[0], c.a[1], c.a[2], 0, -5,
                 -5, false);
        DrawCard(BackTexture, c.kipp != 0, true, c.x, c.y, c.z, 200, 350, 7, bend, c.skew, c.a[0], c.a[1], c.a[2], 0,
                 -5, -5, false);
    }
    glDisable(GL_STENCIL_TEST);
    DrawPass = drawPass;
}

void DrawMenuScene() {
    DrawMenuBackground();
    DrawMenuCards();
}

bool MenuCardWindowBoxes(std::vector<TWindowBox>& boxes) {
    boxes.clear();
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL() || !MenuCardsDrawn)
        return false;
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixd(MenuCardsProjection);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(MenuCardsViewport[0], MenuCardsViewport[1], MenuCardsViewport[2], MenuCardsViewport[3]);
    const int x0 = MenuCardsViewport[0], y0 = MenuCardsViewport[1];
    const int x1 = x0 + MenuCardsViewport[2], y1 = y0 + MenuCardsViewport[3];
    for (int i = 1; i <= 10; ++i) {
        const TMenuCard& c = MenuCards[i];
        MenuCardBoxes[i] = TWindowBox();
        for (bool back : {false, true}) {
            double b[4];
            if (!FreeCardWindowBox(c.kipp != 0, back, c.x, c.y, c.z, 200, 350, MenuCardBend(c), c.skew, c.a[0], c.a[1],
                                   c.a[2], b))
                continue;
            // Two pixels more on each side than the corners reach: a pixel is covered when its
            // centre lies within the card.
            TWindowBox box;
            box.x0 = std::max(x0, static_cast<int>(std::floor(b[0])) - 2);
            box.y0 = std::max(y0, static_cast<int>(std::floor(b[1])) - 2);
            box.x1 = std::min(x1, static_cast<int>(std::ceil(b[2])) + 2);
            box.y1 = std::min(y1, static_cast<int>(std::ceil(b[3])) + 2);
            if (box.x1 <= box.x0 || box.y1 <= box.y0)
                continue;
            boxes.push_back(box);
            TWindowBox& card = MenuCardBoxes[i];
            card = card.x1 > card.x0 ? TWindowBox{std::min(card.x0, box.x0), std::min(card.y0, box.y0),
                                                  std::max(card.x1, box.x1), std::max(card.y1, box.y1)}
                                     : box;
        }
    }
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(mode));
    return true;
}
