// The camera of the table, the capability switch the developer keys can veto, and finding the
// card under the mouse with OpenGL's selection mode.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <string>

#include "framework/qlxapp.h"
#include "table/glu_draw.h"

uint8_t PickMode = 0;
int32_t ForcedPick = 0;
int32_t PickName = 0;

float LessonTableShrink() {
    // The family games, the trick games with four seats round the table or Skat's two far seats as
    // high up, Blackjack's dealer and the seats beside it at the far rim and Poker's far seats with
    // the hands they turn up: their far seats' plates would lie under the lessons' panel.
    if (!cg.gs.tutorial || !CurrentTableHooks().ShrinksLessonTable || MenuButtonMode == 0 || SceneOptions().letterbox)
        return 1.0f;
    return kLessonTableShrink;
}

void LessonHandNearer(TSpieler& pile) {
    if (pile.nummer != 1 || LessonTableShrink() == 1.0f)
        return;
    // Far enough for the lower corners of the outer cards, which the fan's bow holds furthest back.
    constexpr float kNearer = 60.0f;
    for (int i = 1; i <= pile.anzahl && i <= kPileSlots; ++i)
        pile.slot(i).pos[2] += kNearer;
}

void SetupCamera() {
    glLoadIdentity();
    const TSceneOptions& o = SceneOptions();
    // In a lesson of a family game, of Schafkopf, Doppelkopf or Jass the far seats' hands and name plates
    // would rise into the band at the top that the lesson panel covers. The table is drawn smaller
    // about the window's bottom edge instead: the player's hand keeps its place at the bottom and
    // the far seats come down below the panel. In the eye's frame that is x and y scaled by s and y
    // moved by the depth times (1 - s) / f, which keeps every point of the bottom edge (y = z / f)
    // where it was.
    if (const float s = LessonTableShrink(); s != 1.0f) {
        const TQLXApplication* app = QLXApp();
        const double fovy = (app ? app->fovBase : 47) * 3.0 / 4.0 * 3.14159265358979 / 180.0;
        const float f = static_cast<float>(1.0 / std::tan(fovy / 2));
        const float m[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, (1 - s) / f, 1, 0, 0, 0, 0, 1};
        glMultMatrixf(m);
    }
    if (o.cameraMode == 1 || o.cameraMode == 2) {
        if (o.cameraMode == 2) glTranslatef(0, 0, -3);
        // The table turns about its own vertical axis: into the table's frame and back out.
        glTranslatef(0, 0.12f, 0);
        glRotatef(-55, 1, 0, 0);
        glTranslatef(0, 2.4f, 0.2f);
        glTranslatef(-1.62f, 3.15f, -2.57f);
        glTranslatef(1.68f, -2.1f, 0);
        glRotatef(o.tableAngle, 0, 0, 1);
        glTranslatef(-1.68f, 2.1f, 0);
        glTranslatef(1.62f, -3.15f, 2.57f);
        glTranslatef(0, -2.4f, -0.2f);
        glRotatef(55, 1, 0, 0);
        glTranslatef(0, -0.12f, 0);
    } else if (o.cameraMode == 3) {
        glRotatef(o.tableAngle, 0, 0, 1);
    }
    if (MenuButtonMode != 0 && !o.letterbox) {
        if (IsSideView()) {
            glRotatef(-8, 1, 0, 0);
            glTranslatef(0, 0.7f, 0);
        } else if (IsTopView()) {
            glRotatef(20, 1, 0, 0);
            glTranslatef(0, -1.1f, 0);
        }
        if (cg.gs.tutorial) glTranslatef(0, 50.0f / 213.0f, 0);
    }
}

void GLSwitch(uint32_t capability) {
    TQLXApplication* app = QLXApp();
    bool forbidden = false;
    if (capability == GL_LIGHTING) forbidden = app && app->options.lightingOff;
    if (capability == GL_BLEND) forbidden = app && app->options.noBlend;
    if (capability == GL_TEXTURE_2D) forbidden = SceneOptions().texturesOff != 0;
    if (forbidden)
        glDisable(capability);
    else
        glEnable(capability);
}

void SetGreyColor(int n) {
    const float v = static_cast<float>(n) / 99.0f;
    glClearColor(v, v, v, 0);
}

bool MeldHitNearer(int a, int b) {
    if (!CurrentTableHooks().PartnershipTable) return true;
    const int count = spi(12).anzahl;
    if (a < 1 || a > count || b < 1 || b > count) return true;
    const TMeldContainerHooks& mc = MeldContainer();
    if (!mc.GroupPosition) return true;
    float pa[6] = {}, pb[6] = {};
    mc.GroupPosition(spi(12).slot(a).gruppe, 0, pa);
    mc.GroupPosition(spi(12).slot(b).gruppe, 0, pb);
    return !(pa[2] < pb[2]);
}

int32_t DecodePickName(int32_t name, TPileIndex& draw) {
    draw = TPileIndex();
    if (name < 100) return 0;
    if (name < 2000) {
        if (CurrentTableHooks().FaceDownDiscardPiles) {
            draw.pile = name / 100;
            return name % 100;
        }
        return name - 100;
    }
    // The middle piles are named pile x 200 + index: each pile has its own range of 200, so the
    // piles after the discard pile decode to themselves.
    if (name >= 2200) {
        draw.pile = name / 200;
        draw.index = name % 200;
    }
    return 0;
}

namespace {
std::string gPickText;
}

bool TableTakesPick() {
    const TQLXApplication* app = QLXApp();
    const int onTurn = cg.gs.akspieler;
    const bool remoteSeat = onTurn >= 1 && onTurn <= kMaxSeats && cg.gs.table.notLocalSeat[onTurn] != 0;
    const auto& flags = cg.gs.table.interaction;
    return app && app->HasGL() && !remoteSeat && aStatus == asWaiting && FlightsInProgress <= 0 &&
           (flags[1] || flags[2] || flags[3]);
}

int32_t PickCard(int mouseX, int mouseY) {
    TQLXApplication* app = QLXApp();
    if (!TableTakesPick())
        return Selcard;
    PickMode = 1;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint buffer[100] = {};
    glSelectBuffer(100, buffer);
    glRenderMode(GL_SELECT);
    SetGreyColor(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const double fov = app->fovBase * 3.0 / 4.0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    GLint pickViewport[4] = {0, 0, viewport[2], viewport[3]};
    gluPickMatrix(mouseX, viewport[3] - mouseY, 1, 1, pickViewport);
    gluPerspective(fov, app->aspectValue, 1.0, 50.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glInitNames();
    glPushName(0);
    RenderScene(1, false);
    glLoadName(0);
    int hits = glRenderMode(GL_RENDER);
    if (hits < 0) hits = 1;
    if (hits > 25) hits = 25;
    PrevZiehcard = Ziehcard;
    Ziehcard = TPileIndex();
    const TSceneHooks& hooks = SceneHooks();
    int32_t result = 0;
    if (hits == 0) {
        if (hooks.SetHoverStack) hooks.SetHoverStack(0);
        if (!(hooks.PointerOnCardPanel && hooks.PointerOnCardPanel())) Selcard = 0;
    } else {
        const bool largestWins = cg.LocalHumanSeat() == 1 && !CurrentTableHooks().FaceDownDiscardPiles;
        int32_t best = largestWins ? 0 : 9999;
        int32_t handHit = 0;
        gPickText = std::to_string(hits) + " ";
        for (int k = 1; k <= hits; ++k) {
            const int32_t name = static_cast<int32_t>(buffer[4 * (k - 1) + 3]);
            gPickText += "s" + std::to_string(name) + ",";
            if (largestWins) {
                if (name > best && (name < 2400 || MeldHitNearer(name - 2400, best - 2400))) best = name;
            } else if (name < best) {
                best = name;
            }
            if (name >= 100 && name <= 200 && name > handHit) handHit = name;
        }
        // In Zurizud and Rommé the own hand wins over the table beneath it (the stock stands behind
        // the hand's first cards), whatever order the hits came in.
        if (CurrentTableHooks().MeldTable && handHit > 0 && best > 200) best = handHit;
        if (hooks.SetHoverStack) hooks.SetHoverStack(best);
        result = DecodePickName(best, Ziehcard);
        if (ForcedPick != 0) {
            Selcard = ForcedPick;
            ForcedPick = 0;
        } else {
            Selcard = result;
        }
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov, app->aspectValue, 1.0, 50.0);
    glMatrixMode(GL_MODELVIEW);
    PickMode = 0;
    return Selcard;
}

const std::string& PickDebugText() {
    return gPickText;
}
