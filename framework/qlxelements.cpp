// Drawing of one dialog: its window in the chosen frame style, its glow frame, and each element
// by kind and state (idle, hovered, pressed, disabled look).
#include "framework/qlxelements.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "platform/ticks.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int Round(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::nearbyint(v));
}

bool StartsWith(const std::string& s, char c) { return !s.empty() && s[0] == c; }

// Everything the drawing of one element shares.
struct Ctx {
    TQLXApplication& app;
    int i, b;
    TQLXDialog& D;
    TQLXElement& E;
    float X = 0, Y = 0, A = 1;
    int s = 0;
    std::string text1, text3;
    float af = 1;      // aspect factor
    float aspect = 1;  // display aspect value
    float pulse = 1;
    float slide = 0;
};

TQLXElement* Part(TQLXDialog& D, int n) { return n >= 1 && n <= D.elementCount ? &D.El(n) : nullptr; }

void SetFont(int f) { QLXFonts().CurrentFont = f; }

// --- Hint bubble of icon buttons ---------------------------------------------------------------

void DrawHintBubble(Ctx& c, float X0, float Y, int pictureState) {
    TQLXApplication& app = c.app;
    const int n = c.E.iconNumber;
    float H = 0;
    TQLXIconButton* entry = nullptr;
    // Buttons of one kind share a number (the network table's remove buttons, one per seat): the one
    // under the mouse takes the entry, its wait and fade starting afresh, so that each shows its hint.
    if (n >= 1 && n <= 25 && c.E.mouseState != 0 && app.dlg.icons[static_cast<size_t>(n)].key != c.i * 1000 + c.b) {
        TQLXIconButton& shared = app.dlg.icons[static_cast<size_t>(n)];
        shared = TQLXIconButton{};
        shared.key = c.i * 1000 + c.b;
    }
    if (n >= 1 && n <= 25 && app.dlg.icons[static_cast<size_t>(n)].key == c.i * 1000 + c.b)
        entry = &app.dlg.icons[static_cast<size_t>(n)];
    if (!entry) return;
    const uint32_t now = plat::GetTickCount();
    if (c.E.mouseState != 0) {
        app.gui.hoveredIconButton = c.b;
        app.gui.hoveredIconKey = c.i * 1000 + c.b;
    }
    entry->shown = c.E.mouseState != 0 && app.gui.hintStartTick != 0 && now - app.gui.hintStartTick >= 1500 ? 1 : 0;
    H = entry->fade.alpha;
    if (!c.E.enabled || c.A < 0.01f || H < 0.01f) return;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glTranslatef(10.0f / 637, 70.0f / 637, 0);
    SetFont(2);
    std::string t = app.GetHintValueText(c.i, c.b, false);
    const int w = Round(app.TextWidth(t) * 11.5 * 0.62);
    const float Xh = X0 + Round(-0.5 * w + 0.18 * c.E.width);
    if (StartsWith(t, '!')) t.erase(0, 1);
    if (t.empty()) return;
    app.DrawSurfacePanel(5, 10, 10, Xh - Round(0.8 * w) - 10 / c.af, (Y + 17) - Round(0.022 * Y),
                         Round(w + 10 / c.af), 17, 0.75f * H, 0, 2);
    app.DrawText(TextColorCode(2) + t, pictureState, 0.8f, (Xh - w) - 10 / c.af, (Y + 15) - Round(0.022 * Y), 0, 2, 0,
                 H, 0, false, std::string(), -1);
}

// --- Buttons and image buttons -----------------------------------------------------------------

int ButtonPicture(Ctx& c) {
    const TQLXIconNumbers& ic = c.app.textures.icons;
    const int bk = c.E.buttonKind;
    if (c.E.kind == ekButton && bk == 0) return ic.standardButton;
    if (c.E.kind == ekButton && !((bk >= 21 && bk <= 24) || bk == 27)) return ic.plainPicture;
    if (bk == 8 || bk == 11) return -1;
    if (bk == bkIconButton) {
        if (c.text1 == "?") return ic.helpIcon;
        // A picture the program gave the button (the creation leaves the default, which shows the
        // plain face with the caption's symbol over it).
        if (c.E.variant > 0 && c.E.variant != c.app.dlg.helpIcon) return c.E.variant;
        return ic.plainPicture;
    }
    if (bk < 32 && ic.kindPicture[bk] >= 0) return ic.kindPicture[bk];
    return c.E.variant;
}

// Glyph height of a line at scale 1 and a gap under it, in layout units.
constexpr float kButtonLinePitch = 20.0f;

void DrawButton(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    const int bk = E.buttonKind;
    TQLXElement* ctl = Part(c.D, E.controlling);
    const bool spinnerPart = ctl && ctl->kind == ekSpinnerList;
    if (spinnerPart) c.text1 = app.GetElementValueText(c.i, E.controlling, false);
    const int picture = ButtonPicture(c);
    const int ps = E.mouseState == 1 && E.enabled ? 0 : c.s;
    float X = c.X, Y = c.Y;
    if (picture >= 0) {
        if (bk == bkDecoration || bk == 10) {
            glLoadIdentity();
            glTranslatef(-0.635f, 0.476f, -1.5f);
            if (bk == 10 && E.mouseState >= 1 && E.mouseState <= 3) glTranslatef(-0.0025f, 0.0025f, 0);
            glTranslatef(X / 637, -Y / 637, 0);
            if (E.columns == 333) {
                glTranslatef(E.width / 2.0f / 639, -E.height / 2.0f / 639, 0);
                glRotatef(E.iconNumber, 0, 0, 1);
                glTranslatef(-E.width / 2.0f / 639, E.height / 2.0f / 639, 0);
            }
            if (E.TopIndex == 77)
                app.DrawPictureCell(picture, E.width, E.height, c.A, 0, 0);
            else
                app.DrawPictureAt(picture, E.width, E.height, c.A, 0, 0);
        } else if (c.text1 == " ") {
            app.DrawImage(picture, X, Y, E.width, E.height, E.mouseState, false, -7, E.relief, 0, c.A);
        } else if (picture >= 32 && picture <= 36 && bk != bkIconButton) {
            // The menus' picture buttons; an icon button keeps its own square.
            app.DrawImage(picture, X, Y, Round(45 * 4.0 / 3 / c.aspect), 45, ps, false, 0, E.relief, 0, c.A);
        } else {
            app.DrawImage(picture, X, Y, E.width, E.height, ps, false, 0, E.relief, 0, c.A);
        }
    }
    // The selected tab header carries the spinning marker.
    if (picture < 0 && (bk == 8 || bk == 11) && c.D.rememberedFocus == c.b &&
        !StartsWith(c.text1, static_cast<char>(chProgress))) {
        const int v = E.visibleRows;
        app.DrawImage(app.textures.icons.marker, c.D.x + E.x - Round(v / 6.0), Y, v, E.SelIndex, E.editWidth, false,
                      static_cast<float>(c.s), E.relief, 4, c.A);
    }
    if (E.enabled && bk != 8 && bk != 11 && (E.mouseState == 1 || E.mouseState == 2) && c.text1 != " ")
        app.DrawImage(-2, X, Y, E.width, E.height, ps, false, 0, E.relief, 0, c.pulse);
    const int align = spinnerPart ? 1 : 0;
    if (spinnerPart) {
        X = Round(X + E.width / 2.0);
        Y -= 2;
    }
    if (bk == 8 || bk == 11) {
        std::string t = c.text1;
        if (StartsWith(t, '!')) t.erase(0, 1);
        if (bk == 8) X += E.visibleRows;
        if (c.s == 1) app.DrawText(t, 0, E.textScale, X, Y + 10, E.relief, 5, align, c.A);
        if (c.s == 2) app.DrawText(t, 2, E.textScale, X, Y + 10, E.relief, 5, align, c.A);
        app.DrawText(t, c.s, E.textScale, X, Y + 10, E.relief, 2, align, c.A);
        return;
    }
    std::string t = c.text1;
    Y += E.height / 10;
    X -= 2;
    const float X0 = X;
    if (bk == bkIconButton && !t.empty()) {
        const auto first = static_cast<unsigned char>(t[0]);
        if (first == '?') {
            Y += 2;
        } else if (first == 'G' || first == 'N') {
            Y += 4;
            X = Round(X - 2.8 + 10.5 / c.af);
        } else if (first == 137) {
            Y += 2;
            X += Round(3.5 / c.af);
        } else if (first == 138) {
            Y += 2;
            X += Round(5 / c.af);
        } else {
            // Digits name the symbols: "1" to "4" are the suits 20 to 23.
            const int number = std::atoi(t.c_str());
            t = std::string(1, static_cast<char>(number + 19));
        }
    }
    X -= Round(3 / c.af);
    Y -= 2;
    if (!t.empty()) {
        const auto ch = static_cast<unsigned char>(t[0]);
        if (ch >= 20 && ch <= 23) Y += 1;
        if (ch == 20) X = Round(X - 5 / c.af);
        if (ch == 21) X = Round(X + 0.5 / c.af);
        if (ch == 'G' || ch == 'N') X = Round(X + 1.5 / c.af);
        if ((ch >= 20 && ch <= 23) || ch == 'G' || ch == 'N') X = Round(X + 5 - 5 / c.af);
    }
    const float scale = E.textScale;
    const auto centredX = [&] {
        const std::string caption = app.GetElementValueText(c.i, c.b, false);
        std::string measured = caption;
        if (StartsWith(measured, '!')) measured.erase(0, 1);
        // Half the line as DrawText draws it lies left of the button's middle.
        const float half = app.LineWidth(measured, scale) / 2;
        return static_cast<float>(X + 2.5 / c.af - 5 * scale / c.af + Round(E.width / 2.0 - half));
    };
    if (E.height > 35 || StartsWith(c.text1, '!')) {
        if (StartsWith(t, '!')) t.erase(0, 1);
        const std::vector<std::string> lines =
            picture >= 32 && picture <= 36 ? std::vector<std::string>{t} : app.ButtonCaptionLines(E, t);
        if (lines.size() == 2) {
            // Two lines, each centred, as far above and below the one line's place as half a line.
            const float pitch = kButtonLinePitch * scale;
            for (size_t k = 0; k < 2; ++k) {
                const float x = static_cast<float>(X + 2.5 / c.af - 5 * scale / c.af +
                                                   Round(E.width / 2.0 - app.LineWidth(lines[k], scale) / 2));
                app.DrawText(lines[k], c.s, scale, x, Y + 10 + pitch * (k == 0 ? -0.5f : 0.5f), E.relief, 2, align, c.A);
            }
        } else if (picture >= 32 && picture <= 36)
            app.DrawText(t, c.s, scale, X + Round(45 * 4.0 / 3 / c.aspect), Y + 12, E.relief, 2, align, c.A);
        else
            app.DrawText(t, c.s, scale, centredX(), Y + 10, E.relief, 2, align, c.A);
    } else if (E.kind == ekButton) {
        app.DrawText(t, c.s, scale, centredX(), Y + E.height / 8 + 3, E.relief, 2, align, c.A);
    } else {
        if (t == "?") t.clear();
        app.DrawText(t, c.s, scale, X - 2 / c.af, Y + 5, E.relief, 2, align, c.A);
    }
    DrawHintBubble(c, X0, Y, ps);
}

// --- Check boxes -----------------------------------------------------------------------------

void DrawCheckBox(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    int icon = E.checked ? app.textures.icons.checkOn : app.textures.icons.checkOff;
    for (const int32_t key : app.gui.dimmedCheckBoxes)
        if (key != 0 && key == c.i * 1000 + c.b && !E.enabled) icon = app.textures.icons.checkOff;
    const float X = c.X + Round(10 * c.af - 7);
    const float boxWidth = Round(25 * 4.0 / 3 / c.aspect);
    app.DrawImage(icon, X, c.Y, boxWidth, 25, c.s, false, 0, E.relief, 1, c.A);
    if (E.mouseState == 1 || E.mouseState == 2) {
        app.DrawImage(-2, X, c.Y, boxWidth, 25, c.s, false, 0, E.relief, 1, c.pulse);
        app.DrawImage(-2, X + Round(27 / c.af), c.Y, Round(E.width * 1.05 - 26), 25, c.s, false, 0, E.relief, 1,
                      c.pulse);
    }
    // The box takes clicks as far as its caption's ink reaches, measured as DrawText draws it at
    // the caption's own scale (shifted 5 x (scale - 1) left), with a few units to spare.
    const float captionX = X + 28 / c.af;
    E.width = Round(captionX - c.X - 5 * (E.textScale - 1) + app.LineWidth(c.text1, E.textScale) + 4);
    app.DrawText(c.text1, c.s, E.textScale, captionX, c.Y + 4, E.relief, 2, 0, c.A);
}

// --- Labels and group frames -----------------------------------------------------------------

// Where a bubble label (image 123) draws the bubble of a line, `remaining` being that line and the
// ones after it: the bubble's left end in layout units and its width and height in the border's
// units (497 to a GL unit, the layout's 639). A centred text ("!") is drawn 1.3 times larger and 10
// units lower: its bubble grows and moves with it, so the text stays inside.
struct TBubblePlace {
    float lineX, w, h;
    bool big;
};
TBubblePlace LabelBubblePlace(const TQLXApplication& app, const TQLXElement& E, const std::string& remaining,
                              float X, float af) {
    TBubblePlace p{};
    p.lineX = Round(X - 15 / af);
    p.big = StartsWith(remaining, '!');
    const float grow = p.big ? 1.3f * std::max(1.0f, E.textScale) : 1.0f;
    const std::string measured = p.big ? remaining.substr(1) : remaining;
    p.w = Round(app.TextWidth(measured + "    ") * 8.77 * grow);
    if (p.big) {
        // The large line is measured as it is drawn, from where it starts to its end with a margin
        // each side: the narrower measure above let the text run past the bubble's right end.
        const float drawn = 10 / af + app.LineWidth(remaining, E.textScale) + 12;
        p.w = std::max(p.w, static_cast<float>(Round(drawn * 497 / 639)));
        // A long line centred right of the middle moves left until its bubble ends on the screen;
        // the text moves with it.
        p.lineX = std::max(0.0f, std::min(p.lineX, static_cast<float>(Round(804 - p.w * 639 / 497 - 3))));
    }
    p.h = p.big ? Round(22 * grow) : 22;
    return p;
}

void DrawLabelText(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    TQLXDialog& D = c.D;
    if (E.kind == ekLabel && E.textScale < 1.5f) SetFont(2);
    TQLXElement* ctl = Part(D, E.controlling);
    if (ctl && ctl->kind == ekSpinnerList) c.text1 = app.GetElementValueText(c.i, E.controlling, false);
    if (E.buttonKind == 31) {
        SetFont(0);
        if (!StartsWith(c.text1, '!')) c.text1 = "!" + c.text1;
    }
    float X = c.X, Y = c.Y;
    const bool centredTitle = E.kind == ekLabel && E.TopIndex == 1;
    if (centredTitle) {
        X = D.x + c.slide + Round(std::min<double>(808 - D.x, D.width) / 2) - 20;
        if (!StartsWith(c.text1, '!')) c.text1 = "!" + c.text1;
    }
    std::vector<std::string> lines;
    if (StartsWith(c.text1, '!')) {
        const std::string rest = c.text1.substr(1);
        if (centredTitle) {
            // A title is drawn 1.3 times its scale: half of what DrawText draws lies left of the
            // dialog's middle, counting DrawText's shift of 5 x (scale - 1) to the left and the
            // 10 / aspect factor to the right the line is drawn at below.
            X += 20 - 10 / c.af + 5 * (1.3f * E.textScale - 1) - app.LineWidth(c.text1, E.textScale) / 2;
        } else {
            X += Round(-5.7 * app.TextWidth(rest) * E.textScale);
        }
        lines.push_back(c.text1);
    } else {
        lines = app.LabelLines(D, E, c.text1);
        // A label given a number of rows shows no more lines than that: what its dialog has room for.
        if (E.kind == ekLabel && E.visibleRows > 0 && lines.size() > static_cast<size_t>(E.visibleRows))
            lines.resize(static_cast<size_t>(E.visibleRows));
    }
    const bool title = c.b == 1 && E.kind == ekLabel && E.textScale > 1.5f;
    const bool bubble = E.kind == ekLabel && E.variant == 123;
    int drawn = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        std::string line = lines[k];
        float lineX = X, lineY = Y;
        bool inBubble = false;
        if (bubble) {
            std::string remaining;
            for (size_t j = k; j < lines.size(); ++j) remaining += lines[j];
            if (remaining.size() > 3) {
                inBubble = true;
                glDisable(GL_TEXTURE_2D);
                glEnable(GL_BLEND);
                glDisable(GL_LIGHTING);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                const TBubblePlace place = LabelBubblePlace(app, E, remaining, X, c.af);
                const bool big = place.big;
                lineX = place.lineX;
                app.SetTextOrigin(lineX + 3, lineY + 8 + 20.88f * static_cast<float>(k) - 17 + (big ? 8 : 0));
                app.DrawWindowBorder(0, place.w, place.h, 20, E.enabled ? c.A : c.A / 2, false);
                lineY += 2;
                glEnable(GL_TEXTURE_2D);
            }
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        const float maxWidth = D.x + D.width - 15 + (inBubble ? 1000 : 0);
        const float ly = lineY + 8 + (E.lineStep > 0 ? E.lineStep : 20.88f) * static_cast<float>(k);
        if (title) {
            app.DrawText(line, c.s, E.textScale, lineX + 10 / c.af, ly, E.relief, 6, 0, c.A, maxWidth);
            app.DrawText(line, c.s, E.textScale, lineX + 10 / c.af, ly, E.relief, 8, 0, c.A, maxWidth);
        } else {
            app.DrawText(line, c.s, E.textScale, lineX + 10 / c.af, ly, E.relief, 0, 0, c.A, maxWidth);
        }
        ++drawn;
    }
    if (E.kind == ekLabel) E.height = drawn;
}

void DrawGroupFrame(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    if (E.height <= 1) E.height = 150;
    const int surface = E.width > 240 && static_cast<int>(c.text1.size()) * 20 <= E.width ? 3 : 4;
    app.DrawSurfacePanel(surface, 80, 70, c.X, c.Y + 10, E.width, E.height, c.A, 0, 0);
    c.X = (c.X - 20) + Round(E.width / 2.0 - app.TextWidth(c.text1) * 6 * E.textScale);
    DrawLabelText(c);
}

// --- Edit fields -----------------------------------------------------------------------------

void DrawEdit(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    SetFont(2);
    const int sBox = c.s == 1 ? 0 : c.s;
    app.DrawSurfacePanel(7, 12, 12, c.X, c.Y - 1, E.width + 16 / (3 * c.aspect), E.height + 5, c.A, sBox, 0);
    if (E.mouseState == 1 || E.mouseState == 2 || E.editMark)
        app.DrawImage(-2, c.X, c.Y, E.width, E.height, c.s, false, 0, E.relief, 1, c.pulse);
    float X = c.X;
    int m = 0;
    if (E.TopIndex > 0) {
        m = 4;
        X += 4;
    }
    // A key or password shows as stars.
    const std::string text = E.secret ? std::string(c.text1.size(), '*') : c.text1;
    if (E.editMark) app.gui.caretDrawn = 1;
    if (E.editMark && app.gui.caretOn) {
        const int from = std::clamp<int>(E.TopIndex, 0, static_cast<int>(text.size()));
        const int to = std::clamp<int>(E.SelIndex, from, static_cast<int>(text.size()));
        const std::string before = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
        app.DrawImage(-4, Round(X + app.TextWidth(before) * 11.45 * QLXFonts().glyphWidth + 5 / c.af), c.Y + 5,
                      Round(20 / c.af), 18, c.s, false, 0, E.relief, 1, c.A);
    }
    bool overflow = false;
    std::string t = text;
    if (static_cast<int>(t.size()) >= E.TopIndex + 1 + E.visibleChars) overflow = true;
    if (static_cast<int>(t.size()) < E.TopIndex) E.TopIndex = static_cast<int16_t>(t.size());
    const int from = std::max<int>(0, E.TopIndex);
    t = t.substr(static_cast<size_t>(std::min<int>(from, static_cast<int>(t.size()))),
                 static_cast<size_t>(std::max<int>(0, E.visibleChars)));
    while (!t.empty() && app.DesignTextWidth(t) * 11.5f + 18 + m > E.fitWidth) {
        t.pop_back();
        overflow = true;
    }
    app.DrawText(t, c.s, E.textScale, X + 2 / c.af, c.Y + 5, E.relief, 2, 0, c.A);
    const float my = c.Y + 5 + Round(2.5 * E.textScale);
    if (overflow) app.DrawText("..", c.s, 0.6f * E.textScale, X + app.TextWidth(t) * 11.5f + 10 / c.af, my, E.relief, 2, 0, c.A);
    if (E.TopIndex > 0) app.DrawText("..", c.s, 0.6f * E.textScale, X - 2 / c.af, my, E.relief, 2, 0, c.A);
}

// --- Arrows, sliders and scroll bars ---------------------------------------------------------

// Parts follow the list they belong to: false when everything fits and the part is not drawn.
bool FollowList(TQLXElement& part, TQLXElement* C) {
    if (!C) return true;
    if (C->enabled) part.enabled = C->visibleRows < C->scrollTotal ? 1 : 0;
    if (C->kind == ekSpinnerList) {
        if (C->enabled) part.enabled = 1;
        // A spinner always steps through its entries; it hides its arrows only with one entry.
        return C->Stringscount > 1;
    }
    return C->visibleRows < C->scrollTotal;
}

void DrawArrow(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    TQLXElement* C = Part(c.D, E.controlling);
    if (!FollowList(E, C)) return;
    c.s = !E.enabled ? 3 : c.s;
    c.A = E.enabled ? c.A : std::min(c.A, E.fade.alpha / 2);
    const bool spinner = C && C->kind == ekSpinnerList;
    if (spinner && C->variant < 0) {
        const std::string glyph(1, static_cast<char>(E.checked ? 28 : 29));
        app.DrawText(glyph, c.s, 1.4f, c.X - 6 / c.af, c.Y + 4, E.relief, 2, 0, c.A);
    } else {
        const TQLXIconNumbers& ic = app.textures.icons;
        const int icon = spinner ? (E.checked ? ic.spinnerForward : ic.spinnerBack)
                                 : (E.checked ? ic.arrowForward : ic.arrowBack);
        app.DrawImage(icon, c.X, c.Y, E.width, E.height, c.s, false, 0, E.relief, 1, c.A);
    }
    if (E.mouseState == 1 || E.mouseState == 2)
        app.DrawImage(-2, c.X, c.Y, E.width, E.height, c.s, false, 0, E.relief, 1, c.pulse);
}

void DrawSlider(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    TQLXElement* C = Part(c.D, E.controlling);
    if (C && C->kind == ekSpinnerList) {
        E.enabled = 1;
        E.thumbLength = SliderThumbLength(E.width, C->Stringscount);
    }
    app.DrawBar(app.textures.icons.bar, c.X + 2 + E.TopIndex, c.Y, E.thumbLength, E.height - 2, c.s, false, c.A);
    if (E.mouseState == 1 || E.mouseState == 2)
        app.DrawImage(-2, c.X + 2 + E.TopIndex, c.Y, E.thumbLength, E.height - 2, c.s, false, 0, 0, 1, c.pulse);
}

void DrawScrollBar(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    TQLXElement* C = Part(c.D, E.controlling);
    if (!FollowList(E, C)) return;
    if (C && C->scrollTotal > 0 && E.visible)
        E.thumbLength = Round((C->height - 58) * static_cast<double>(C->visibleRows) / C->scrollTotal);
    app.DrawBar(app.textures.icons.bar, Round(c.X - 6 / c.af + 2), c.Y + E.TopIndex, Round(E.width + 6 / c.af),
                E.thumbLength, c.s, false, c.A);
    if (E.mouseState == 1 || E.mouseState == 2)
        app.DrawImage(-5, Round(c.X + 5), c.Y + E.TopIndex - 1, Round(E.width - 5 / c.af - 5), E.thumbLength + 2,
                      c.s, false, 0, 0, 1, c.pulse);
}

// --- Lists -----------------------------------------------------------------------------------

void DrawSpinner(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    TQLXDialog& D = c.D;
    const int image = E.variant;
    if (image != 0) {
        int texture = image, pictureState = 0;
        if (image < 0) {
            E.caption = "#HL_Image";
            texture = -image;
            if (TQLXElement* p = Part(D, c.b + 3)) pictureState = p->mouseState;
        }
        const int count = E.Stringscount, t = E.TopIndex, h = E.thumbLength;
        const float r = E.relief;
        const float x = c.X + 10 + Round((1 - r) * E.width / 2);
        const float y = image < 0 ? c.Y + 2 : c.Y - h - 3;
        const float w = Round((E.width + 20) * r);
        if (count >= 6) {
            if (t > count / 2.0)
                app.DrawTextureRegion(texture, x, y, w, h, pictureState, 2.0f * (t - 1) / count - 1,
                                      2.0f * t / count - 1, c.A, 1);
            else
                app.DrawTextureRegion(texture, x, y, w, h, pictureState, 2.0f * (t - 1) / count, 2.0f * t / count, c.A,
                                      2);
        } else if (count > 0) {
            app.DrawTextureRegion(texture, x, y, w, h, pictureState, static_cast<float>(t - 1) / count,
                                  static_cast<float>(t) / count, c.A, 0);
        }
        if (image < 0) return;
    }
    std::string entry = app.GetListString(c.i, c.b, E.TopIndex);
    if (entry.size() > static_cast<size_t>(kInlineTextLength)) entry.resize(kInlineTextLength);
    E.caption = entry;
    TQLXElement* p = nullptr;
    if (E.links.size() >= 3) p = Part(D, E.links[2]);
    if (!p && !E.links.empty()) p = Part(D, E.links[0]);
    if (!p) p = Part(D, c.b + 3);
    if (!p) return;
    const float X = D.x + c.slide + p->x;
    const float W = p->width;
    const int q = E.mouseState == 2 && p->mouseState == 2 ? 2 : 0;
    TQLXElement* owner = Part(D, p->controlling);
    const std::string current = owner ? app.GetElementValueText(c.i, p->controlling, false) : entry;
    if (!current.empty() && (current[0] == 6 || current[0] == 7)) {
        const int q2 = c.s == 1 ? 0 : c.s;
        app.DrawImage(app.textures.icons.standardButton, X, c.Y - 1, Round(W + 4 / (3 * c.aspect)), 27, q2, false, 0,
                      E.relief, 0, c.A);
    } else {
        app.DrawSurfacePanel(E.buttonKind == 30 ? 6 : 5, 12, 12, X, c.Y - 1, W + 16 / (3 * c.aspect), 30, c.A, q, 0);
    }
}

// A list row's text cut with ".." (one character less per step, as the columns' own shortening
// does) until it ends before `right`, drawn from x. A text that fits stays whole. Measured as the
// glyphs are drawn, with a few units' room for where they begin after x.
std::string CutToRight(const TQLXApplication& app, std::string text, float scale, float x, float right) {
    const auto ends = [&](const std::string& t) { return x + 5 + app.LineWidth(t, scale); };
    if (ends(text) <= right) return text;
    text += "..";
    while (text.size() > 3 && ends(text) > right) text = text.substr(0, text.size() - 3) + "..";
    return text;
}

void DrawListBox(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    const int rowHeight = E.iconNumber > 0 ? E.iconNumber : 24;
    // No row's text reaches past the selection bar: a longer one ends in "..".
    const float right = c.X + E.width - 6;
    const int n = E.scrollTotal - E.TopIndex;
    if (n <= 0 || E.TopIndex < 0) return;
    for (int r = 1; r <= n && rowHeight * r < E.height; ++r) {
        int rowState = (E.mousePosition - 5) / rowHeight + 1 == r ? E.mouseState : 0;
        if (!E.enabled) rowState = 3;
        const float rowY = c.Y + (r - 1) * rowHeight;
        if (E.SelIndex - E.TopIndex == r && rowHeight != 19)
            app.DrawImage(-3, c.X + 2, rowY + 2, E.width - 8, rowHeight, rowState, false, 0, E.relief, 1, c.A);
        const int entry = E.TopIndex + r;
        const std::string text = app.GetListString(c.i, c.b, entry);
        if (E.columns <= 1) {
            const std::string mask = c.text3.empty() ? std::string() : app.GetListString(c.i + 1000, c.b, entry);
            app.DrawText(CutToRight(app, text, E.textScale, c.X + 4, right), rowState, E.textScale, c.X + 4, rowY + 5,
                         E.relief, 2, 0, c.A, 0, false, mask);
            continue;
        }
        const auto columnX = [&](int k) {
            const int w = k <= 2 ? 200 : 150;
            return c.X + 4 + (k - 1) * Round(w * 4.0 / 3 / c.aspect);
        };
        for (int k = 1; k <= E.columns; ++k) {
            const int w = k <= 2 ? 200 : 150;
            const float x = columnX(k);
            const float limit = Round((c.X + 4 + (k - 1) * w) * 4.0 / 3 / c.aspect);
            std::string field = TextField(text, k);
            if (k <= 2) {
                if (app.TextWidth(field) > 15 / c.af) {
                    field += "..";
                    while (field.size() > 3 && app.TextWidth(field) > 15 / c.af)
                        field = field.substr(0, field.size() - 3) + "..";
                }
            }
            // A field ends before the next column begins, the last one inside the box.
            const float end = k < E.columns ? std::min(right, columnX(k + 1) - 6) : right;
            field = CutToRight(app, field, E.textScale, x, end);
            app.DrawText(field, rowState, E.textScale, x, rowY + 5, E.relief, 2, 0, c.A, limit + (k <= 2 ? 150 : 185),
                         false, "~");
        }
    }
}

void DrawDragArea(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    const float T = E.scrollTotal * 24.0f;
    const float fps = app.info.fps;
    if (E.mouseState != 2 && fps > 0) E.scrollOffset += 50.0f / fps;
    if (E.scrollOffset > T) E.scrollOffset = 0;
    if (E.scrollOffset < 0) E.scrollOffset += T;
    for (int r = 1; r <= E.scrollTotal - E.TopIndex; ++r) {
        const float scale = E.textScale * (r == 1 ? 1.5f : 1.0f);
        float yr = (r - 1) * 24 * E.textScale * 1.1f * 1.22f + c.Y + 220 - E.scrollOffset;
        if (yr - c.Y < 0) yr += T;
        const float d = yr - c.Y;
        if (d <= 0) continue;
        float alpha = c.A;
        if (d < 100)
            alpha = c.A * d / 100;
        else if (d >= E.height - 100)
            alpha = c.A * (E.height - d) / 100;
        if (alpha <= 0) continue;
        std::string text = app.GetListString(c.i, c.b, E.TopIndex + r);
        float x = c.X + Round(75 / c.af);
        if (StartsWith(text, '!')) {
            text.erase(0, 1);
            x += Round((E.width - app.TextWidth(text) * 11.5 * (r == 1 ? 1.5 : 1.0) * E.textScale) / 2);
        }
        float xs = QLXFonts().windowStyle == 3 ? static_cast<float>(x - 36 * std::sin((c.D.y + yr) / 600 * kPi) + 30)
                                               : x - 5;
        xs = xs + 43 - 40 * c.af;
        app.DrawText(text, c.s, scale, xs + 4, yr, 0, 9, 0, alpha);
    }
}

// A multi-column list's cell width: the score sheet spreads its columns over the whole list.
int MultiColumnCellWidth(const TQLXDialog& D, const TQLXElement& E) {
    const int columns = std::max<int>(1, E.columns);
    return E.variant == -7 ? 112 : D.name == "Spielliste" ? std::max(68, (E.width - 40) / columns) : 68;
}

// Where column k's cells start, in the list's units, before a leading "!" centres a text.
int MultiColumnCellX(const TQLXApplication& app, const TQLXDialog& D, const TQLXElement& E, int k) {
    const int columns = std::max<int>(1, E.columns);
    const float af = app.AspectFactor();
    int x = Round(5 / af) + (k - 1) * MultiColumnCellWidth(D, E) - (columns > 1 ? (k == 1 ? 10 : 30) : 6);
    if (D.name == "Spielliste") x = x + 10 - Round(25 * af);
    app.AdjustPanelColumn(x, k);
    return x;
}

// The maximum width a cell of column k is drawn with. The last column's cells may reach the list's
// inner right edge: DrawText keeps 50 units free right of its fitting room, which on a narrow last
// column left a long word no room at all (it was drawn as "..").
float CellMaxWidth(const TQLXApplication& app, const TQLXElement& E, int k, int o, const std::string& text) {
    if (k < std::max<int>(1, E.columns)) return static_cast<float>(E.width - 15 + o);
    return E.width - 8 + o + 50.0f / app.AspectFactor() - (text.size() < 20 ? 10.0f : 30.0f);
}

// The scale a list cell is drawn at: the list's own, or, for a single word (no blank) that is too
// long for its room and would be cut to "..", the largest smaller scale down to 60 % at which it
// is drawn whole. A text with blanks is cut at a blank as before.
float CellScale(const TQLXApplication& app, const std::string& text, float scale, float x, float maxWidth,
                int margin) {
    if (maxWidth <= 0 || text.empty() || text.find(' ') != std::string::npos ||
        app.LineFitsWidth(text, scale, x, maxWidth, margin, text.size()))
        return scale;
    for (float s = scale * 0.97f; s >= scale * 0.6f; s *= 0.97f)
        if (app.LineFitsWidth(text, s, x, maxWidth, margin, text.size())) return s;
    return scale;
}

// The casino standings' columns are narrower than their longest word ("ausgeschieden" in the last
// one, which the list's fitting cut to "ausgeschie"). A centred cell there that would reach past
// its column's end is drawn smaller, down to 60 %, kept on its centre and moved left to end at the
// column's end, never before the column's start. Other cells and lists keep their place and scale.
// `xs` is where the centred text starts; the text is without its "!".
struct TFittedCell {
    float x, scale;
};
TFittedCell FitStandingsCell(const TQLXApplication& app, const TQLXDialog& D, const TQLXElement& E, int k,
                             const std::string& text, float xs, float aspect) {
    if (E.variant != -7) return {xs, 0};
    const float full = app.LineWidth(text, E.textScale);
    const int columns = std::max<int>(1, E.columns);
    const float left = D.x + E.x;
    const auto start = [&](int j) {
        return left + 8 + Round(MultiColumnCellX(app, D, E, j) * 4.0 / 3 / aspect);
    };
    const float begin = start(k);
    // The list box's inner edge clips what passes it.
    const float end = k < columns ? start(k + 1) - 6 : left + E.width - 10;
    if (xs + full <= end) return {xs, 0};
    float scale = E.textScale;
    while (scale * 0.97f >= 0.6f * E.textScale && begin + app.LineWidth(text, scale) > end) scale *= 0.97f;
    const float w = app.LineWidth(text, scale);
    const float x = std::max(begin, std::min(xs + (full - w) / 2, end - w));
    return {x, scale};
}

// The game list's cells end at the list's right edge: a line wider than the list (the separator
// between two countdowns) stops there instead of running on over the window.
class RightEdgeClip {
public:
    // `right` in the units texts are placed in (DrawText's x).
    explicit RightEdgeClip(float right) {
        GLint view[4];
        GLdouble projection[16];
        glGetIntegerv(GL_VIEWPORT, view);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        const GLdouble model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        GLdouble wx = 0, wy = 0, wz = 0;
        // Where DrawText puts a text's origin at x, on the row through the window's middle.
        if (gluProject(-0.635 + right / 639.0, 0, -1.5, model, projection, view, &wx, &wy, &wz) != GL_TRUE) return;
        was_ = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, box_);
        const GLint edge = static_cast<GLint>(std::lround(wx));
        GLint x = view[0], y = view[1], w = edge - view[0], h = view[3];
        if (was_) {
            // Within a clip already set.
            const GLint x2 = std::min(x + w, box_[0] + box_[2]), y2 = std::min(y + h, box_[1] + box_[3]);
            x = std::max(x, box_[0]);
            y = std::max(y, box_[1]);
            w = x2 - x;
            h = y2 - y;
        }
        glScissor(x, y, std::max(0, w), std::max(0, h));
        glEnable(GL_SCISSOR_TEST);
        on_ = true;
    }
    ~RightEdgeClip() {
        if (!on_) return;
        glScissor(box_[0], box_[1], box_[2], box_[3]);
        if (!was_) glDisable(GL_SCISSOR_TEST);
    }
    RightEdgeClip(const RightEdgeClip&) = delete;
    RightEdgeClip& operator=(const RightEdgeClip&) = delete;

private:
    bool on_ = false;
    GLboolean was_ = GL_FALSE;
    GLint box_[4] = {0, 0, 0, 0};
};

void DrawMultiColumnList(Ctx& c) {
    TQLXApplication& app = c.app;
    TQLXElement& E = c.E;
    TQLXDialog& D = c.D;
    const int columns = std::max<int>(1, E.columns);
    const int o = app.HelpPanelOffset();
    const int cw = MultiColumnCellWidth(D, E);
    const int count = E.Stringscount;
    std::vector<uint8_t> blanked(static_cast<size_t>(std::max(0, count)) + 2, 0);
    const int firstData = Round(E.TopIndex * static_cast<double>(columns)) + 1;
    const float left = D.x + E.x;
    int thirdRow = 0;
    if (!c.text3.empty() && c.text3.size() > 1) thirdRow = std::atoi(c.text3.c_str() + 1);
    // Row 0 is the header; then the visited entries row by row; the last row is the footer.
    auto drawCell = [&](int entry, int row, int k, bool footer) {
        float y = footer ? static_cast<float>(E.height) : (row - 1) * 24.0f + 5;
        int x = MultiColumnCellX(app, D, E, k);
        std::string text = TextField(app.GetListString(c.i, c.b, entry), 0);
        if (entry >= 1 && entry < static_cast<int>(blanked.size()) && blanked[static_cast<size_t>(entry)]) text.clear();
        const bool centred = StartsWith(text, '!');
        if (centred) {
            text.erase(0, 1);
            x += Round((cw - app.TextWidth(text) * 11.5 * E.textScale) / 2);
        }
        float xs = c.X + 8 + Round(x * 4.0 / 3 / c.aspect);
        float ys = c.Y + y;
        if (StartsWith(text, '^')) {
            text.erase(0, 1);
            ys -= 17;
            if (columns == 1) xs -= 7;
        }
        if (row > 0 && !footer) ys += 7;
        const float cellMax = CellMaxWidth(app, E, k, o, text);
        float cellScale = 0;
        if (centred) {
            const TFittedCell fitted = FitStandingsCell(app, D, E, k, text, xs, c.aspect);
            xs = fitted.x;
            cellScale = fitted.scale;
        }
        if (cellScale <= 0) cellScale = CellScale(app, text, E.textScale, xs, cellMax, static_cast<int>(left));
        std::string rest;
        app.DrawText(text, 0, cellScale, xs, ys, E.relief, 11, 0, c.A, cellMax, false, std::string(),
                     static_cast<int>(left), &rest);
        const bool fit623 = E.fitWidth == 623;
        if (!c.text3.empty() && E.variant == -7 && row > 0 && row >= thirdRow - E.TopIndex) {
            // The faded rows are fitted as the others are: their last column's word ends at the
            // list's inner edge, not 50 units before it.
            app.DrawText(text, 0, cellScale, xs, ys, E.relief, 2, 0, c.A / 2, cellMax, false, std::string(),
                         static_cast<int>(left), &rest);
        } else if (!c.text3.empty() && row > 0) {
            const std::string mask = app.GetListString(c.i + 1000, c.b, entry);
            if (y <= 0 && fit623) {
                SetFont(0);
                app.DrawText(text, 0, 1.2f * E.textScale, xs - 10, ys + 10, E.relief, 2, 0, c.A,
                             D.x + E.x + E.width - 20, false, mask, -1, &rest);
                SetFont(2);
            } else {
                app.DrawText(text, 0, cellScale, xs, ys, E.relief, 2, 0, c.A,
                             app.IsBlackjackListOnTop() ? 0 : cellMax, false, mask, static_cast<int>(left),
                             &rest);
            }
        } else if (y <= 0 && fit623) {
            app.DrawText(TextColorCode(0) + text + TextColorCode(2), 0, 1.2f * E.textScale, xs - 10, ys + 10, E.relief,
                         2, 0, c.A, E.width - 20, false, std::string(), static_cast<int>(left), &rest);
            // A heading too long for the row is cut before its closing code: the rows below it kept
            // the heading's letters and ran past the list's edge.
            SetFont(2);
        } else {
            app.DrawText(text, 0, cellScale, xs, ys, E.relief, 2, 0, c.A, cellMax, false, std::string(),
                         static_cast<int>(left), &rest);
        }
        if (StartsWith(rest, '>')) rest.erase(0, 1);
        int extra = 0;
        while (!rest.empty() && row + extra + 1 <= E.visibleRows && extra < 50) {
            ++extra;
            const float wy = c.Y + (row - 1 + extra) * 24.0f + 11;
            std::string next;
            app.DrawText(rest, 0, E.textScale, xs, wy, E.relief, 5, 0, c.A, E.width + 20 + o, extra != 0,
                         std::string(), static_cast<int>(left), &next);
            app.DrawText(rest, 0, E.textScale, xs, wy, E.relief, 2, 0, c.A, E.width - 20 + o, false, std::string(),
                         static_cast<int>(left), nullptr);
            rest = next;
            if (StartsWith(rest, '>')) rest.erase(0, 1);
        }
        for (int e = 1; e <= extra; ++e) {
            const int blank = entry + columns * e;
            if (blank >= 1 && blank < static_cast<int>(blanked.size())) blanked[static_cast<size_t>(blank)] = 1;
        }
    };
    std::optional<RightEdgeClip> clip;
    if (D.name == "Spielliste" && app.HasGL()) clip.emplace(c.X + E.width + 2);
    for (int k = 1; k <= columns && k <= count; ++k) drawCell(k, 0, k, false);
    const int footerFrom = count - columns + 1;
    int row = 1, k = 1;
    // The first visited row is replaced by the header.
    for (int entry = firstData + columns; entry <= count; ++entry) {
        if (entry >= footerFrom && count > columns) {
            drawCell(entry, row, k, true);
        } else if (row <= E.visibleRows) {
            drawCell(entry, row, k, false);
        }
        if (++k > columns) {
            k = 1;
            ++row;
        }
    }
}

// --- One element -----------------------------------------------------------------------------

void DrawElement(TQLXApplication& app, int i, TQLXDialog& D, int b, float slide) {
    TQLXElement& E = D.El(b);
    if (E.caption == "_" || E.kind == ekTextHolder) return;
    if (!E.visible && !IsFadeShowing(E.fade)) return;
    Ctx c{app, i, b, D, E, 0, 0, 1, 0, std::string(), std::string(), 1, 1, 1, 0};
    c.slide = slide;
    c.af = app.AspectFactor();
    c.aspect = static_cast<float>(app.aspectValue);
    c.X = D.x + slide + E.x;
    c.Y = D.y + E.y;
    if (E.kind == ekImageButton && E.buttonKind == bkTabHeader && D.height >= 360 && QLXFonts().windowStyle == 3)
        c.X = D.x + slide + E.x - Round(36 * std::sin((E.y + D.y) / 600.0 * kPi)) + 10;
    c.A = E.fade.alpha;
    if (!E.enabled) c.A /= 2;
    c.text1 = app.GetElementValueText(i, b, false);
    c.text3 = app.GetThirdValueText(i, b, false);
    const bool titleFont = (b == 1 && E.textScale >= 1.0f) || E.kind == ekGroupFrame;
    SetFont(E.kind == ekButton ? 3 : titleFont ? 0 : 2);
    if (app.FocusShown() && app.dlg.focusedDialog == i && app.dlg.focusedElement == b) E.mouseState = 1;
    c.s = E.mouseState;
    if (!E.enabled || (i != app.dlg.active && D.activeOnly)) c.s = 3;
    c.pulse = static_cast<float>(c.A * (0.8 + 0.2 * std::sin(2 * app.angles[1] * kPi / 180)));
    // A hovered, pressed or edited element and the thumbs of bars pulse with the turning angles.
    if (E.mouseState == 1 || E.mouseState == 2 || E.editMark || E.kind == ekScrollBar || E.kind == ekSlider)
        app.gui.anglesDrawn = 1;
    if (E.kind == ekOwnerDrawn && E.drawCallback) E.drawCallback(i, b);
    switch (E.kind) {
        case ekButton:
        case ekImageButton:
            DrawButton(c);
            break;
        case ekLabel:
            DrawLabelText(c);
            break;
        case ekCheckBox:
            DrawCheckBox(c);
            break;
        case ekArrow:
            DrawArrow(c);
            break;
        case ekScrollBar:
            DrawScrollBar(c);
            break;
        case ekSlider:
            DrawSlider(c);
            break;
        case ekEdit:
            DrawEdit(c);
            break;
        case ekSpinnerList:
            DrawSpinner(c);
            break;
        case ekListBox:
        case ekMultiColumnList:
            app.DrawSurfacePanel(7, 12, 12, c.X, c.Y - 1, E.width + 16 / (3 * c.aspect), E.height + 5, c.A, 0, 0);
            if (E.kind == ekListBox)
                DrawListBox(c);
            else
                DrawMultiColumnList(c);
            break;
        case ekDragArea:
            DrawDragArea(c);
            break;
        case ekGroupFrame:
            DrawGroupFrame(c);
            break;
        case ekTabControl:
            app.DrawSurfacePanel(4, 80, 70, c.X, c.Y - 20, E.width, E.height + 32, c.A, 0, 0);
            break;
        default:
            break;
    }
}

}  // namespace

std::vector<std::string> TQLXApplication::BreakListCell(int dialog, int element, int column, const std::string& text) {
    TQLXDialog* D = Dialog(dialog);
    TQLXElement* E = Element(dialog, element);
    if (!D || !E || text.empty()) return {text};
    // Where the list draws the column's cells (a leading "!" centres a cell and is not broken), and
    // the list's inner right edge.
    const int x = MultiColumnCellX(*this, *D, *E, column);
    const float left = D->x + E->x + 8 + Round(x * 4.0 / 3 / aspectValue);
    const float right = D->x + E->x + E->width - 8;
    TQLXFontTables& ft = QLXFonts();
    const int previous = ft.CurrentFont;
    ft.CurrentFont = 2;
    // A line is drawn whole by the list's own fitting (the maximum width and margin it draws a cell
    // with) and its ink ends inside the list.
    const int margin = D->x + E->x;
    const auto fits = [&](const std::string& line) {
        const float maxWidth = CellMaxWidth(*this, *E, column, HelpPanelOffset(), line);
        return LineFitsWidth(line, E->textScale, left, maxWidth, margin, line.size()) &&
               left + 5 + LineWidth(line, E->textScale) <= right;
    };
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && !fits(longer)) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    lines.push_back(line);
    ft.CurrentFont = previous;
    return lines;
}

float TQLXApplication::ListCellScale(int dialog, int element, int column, const std::string& text) {
    const TQLXDialog* D = Dialog(dialog);
    if (!D || element < 1 || element > D->elementCount) return 1;
    const TQLXElement& E = D->El(element);
    const float xs = D->x + E.x + 8 + Round(MultiColumnCellX(*this, *D, E, column) * 4.0 / 3 / aspectValue);
    const int font = QLXFonts().CurrentFont;
    SetFont(2);
    if (!text.empty() && text[0] == '!') {
        // Centred in its column, as the list draws it.
        const std::string inner = text.substr(1);
        const int cw = MultiColumnCellWidth(*D, E);
        const float centredX = D->x + E.x + 8 +
                               Round((MultiColumnCellX(*this, *D, E, column) +
                                      Round((cw - TextWidth(inner) * 11.5 * E.textScale) / 2)) *
                                     4.0 / 3 / aspectValue);
        const TFittedCell fitted =
            FitStandingsCell(*this, *D, E, column, inner, centredX, aspectValue);
        if (fitted.scale > 0) {
            SetFont(font);
            return fitted.scale;
        }
    }
    const float scale = CellScale(*this, text, E.textScale, xs, CellMaxWidth(*this, E, column, HelpPanelOffset(), text),
                                  static_cast<int>(D->x + E.x));
    SetFont(font);
    return scale;
}

bool TQLXApplication::ListCellFits(int dialog, int element, int column, const std::string& text) {
    const TQLXDialog* D = Dialog(dialog);
    if (!D || element < 1 || element > D->elementCount) return true;
    const TQLXElement& E = D->El(element);
    // The list's own measuring of a cell (see DrawMultiColumnList), asked for the rest it cuts off.
    const float xs = D->x + E.x + 8 + Round(MultiColumnCellX(*this, *D, E, column) * 4.0 / 3 / aspectValue);
    // Cells are drawn in font 2.
    const int font = QLXFonts().CurrentFont;
    SetFont(2);
    std::string rest;
    DrawText(text, 0, E.textScale, xs, D->y + E.y, E.relief, 11, 0, 1, E.width - 15 + HelpPanelOffset(), true,
             std::string(), static_cast<int>(D->x + E.x), &rest);
    SetFont(font);
    return rest.empty();
}

// --- One dialog --------------------------------------------------------------------------------

void DrawGuiDialog(TQLXApplication& app, int i) {
    TQLXDialog& D = app.dlg.list[static_cast<size_t>(i)];
    app.gui.activeOnlyPass = D.activeOnly;
    const float fa = D.fade.alpha;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    if (app.options.noBlend) glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTranslatef(-0.803f, 0.605f, -1.9f);
    glTranslatef(D.x / 502.0f, -D.y / 502.0f, 0);
    const TQLXColour& colour = app.dlg.active == i || D.activeOnly == 0 ? app.border2 : app.border1;
    D.colour[0] = colour.r;
    D.colour[1] = colour.g;
    D.colour[2] = colour.b;
    D.colour[3] = colour.a;
    glColor4f(colour.r, colour.g, colour.b, colour.a * fa);
    const bool slideLeft = D.x + D.width / 2 < 380;
    const float slide = app.DialogSlideOffset(i, slideLeft, fa);
    const int style = QLXFonts().windowStyle;
    const bool culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    // The overlay and the first panel are screen-wide layers that carry elements only; a window
    // under them would cover the whole scene.
    const bool layer = i == app.dlg.overlayDialog || i == app.dlg.firstPanel || i == app.dlg.tablePanel;
    if (layer) {
    } else if (style == 4) {
        app.DrawSurfacePanel(0, 160, 110, D.x, D.y, D.width, D.height, fa, 0, i == app.dlg.messageDialog ? -i : i);
    } else if (D.background == -1) {
        glTranslatef(35.0f / 639, -10.0f / 639, 0);
        app.DrawCurvedFrame(1, D.x, D.y, D.width, D.height, fa);
        glTranslatef(-35.0f / 639, 10.0f / 639, 0);
    } else if (D.border > 0 && style == 3) {
        app.DrawCurvedFrame(0, D.x, D.y, D.width, D.height, fa);
    } else if (D.border > 0 && style == 2) {
        const float width = D.x == 480 ? D.width + 100 : D.width;
        // The message box and the result list carry text that must stay readable over the cards:
        // their see-through window is laid on three times, which makes it nearly opaque.
        if (i == app.dlg.messageDialog || D.name == "Spielliste")
            for (int k = 0; k < 2; ++k) {
                glPushMatrix();
                app.DrawWindowBorder(0, width, D.height, D.border * 3.0f, fa, false);
                glPopMatrix();
            }
        app.DrawWindowBorder(0, width, D.height, D.border * 3.0f, fa, false);
    } else if (D.background == 0) {
        const float w = D.width / 497.0f, h = -D.height / 497.0f;
        // The message box and the result list carry text that must stay readable over the cards:
        // their window is opaque once faded in, so no label of the table shows through as a ghost
        // among their rows.
        if (i == app.dlg.messageDialog || D.name == "Spielliste")
            glColor4f(colour.r, colour.g, colour.b, std::clamp(fa, 0.0f, 1.0f));
        glBegin(GL_QUADS);
        glVertex2f(0, 0);
        glVertex2f(0, h);
        glVertex2f(w, h);
        glVertex2f(w, 0);
        glEnd();
    } else {
        D.colour[0] = app.border2.r;
        D.colour[1] = app.border2.g;
        D.colour[2] = app.border2.b;
        D.colour[3] = app.border2.a;
        glColor4f(1, 1, 1, app.border2.a);
        if (!app.gui.texturingOff) glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(D.background));
        const float w = D.width / 497.0f, h = -D.height / 497.0f;
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, h);
        glTexCoord2f(1, 0);
        glVertex2f(w, h);
        glTexCoord2f(1, 1);
        glVertex2f(w, 0);
        glTexCoord2f(0, 1);
        glVertex2f(0, 0);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }
    glDisable(GL_BLEND);
    if (!app.gui.texturingOff) glEnable(GL_TEXTURE_2D);
    if (!app.options.lightingOff) glEnable(GL_LIGHTING);
    if (D.glowFrame && D.width != 0 && D.height != 0) {
        const bool fill = !D.name.empty() && D.name[0] != '#';
        app.DrawGlowFrame(D.x, D.y, Round(D.width * 1.008) + 6, Round(D.height * 1.01), false, fill, true, fa);
    }
    glDisable(GL_CULL_FACE);
    for (int pass = 0; pass < 2; ++pass)
        for (int b = 1; b <= D.elementCount; ++b) {
            const bool frame = D.El(b).kind == ekGroupFrame || D.El(b).kind == ekTabControl;
            if (frame == (pass == 0)) DrawElement(app, i, D, b, slide);
        }
    if (culling) glEnable(GL_CULL_FACE);
}

std::vector<std::string> TQLXApplication::CaptionInTwoLines(const std::string& caption, float scale) const {
    std::vector<std::string> best{caption};
    float widest = 0;
    for (size_t k = caption.find(' '); k != std::string::npos; k = caption.find(' ', k + 1)) {
        std::string first = caption.substr(0, k), second = caption.substr(k + 1);
        while (!first.empty() && first.back() == ' ') first.pop_back();
        while (!second.empty() && second[0] == ' ') second.erase(0, 1);
        if (first.empty() || second.empty()) continue;
        const float w = std::max(LineWidth(first, scale), LineWidth(second, scale));
        if (best.size() == 1 || w < widest) {
            best = {first, second};
            widest = w;
        }
    }
    return best;
}

std::vector<std::string> TQLXApplication::ButtonCaptionLines(const TQLXElement& button,
                                                             const std::string& caption) const {
    TQLXFontTables& ft = QLXFonts();
    const int previous = ft.CurrentFont;
    ft.CurrentFont = 3;
    const float scale = button.textScale;
    std::vector<std::string> lines{caption};
    // The caption keeps 12 units from either end of its button, as a fitted caption does; both
    // measured in the design's units, so that a caption takes the same lines at every shape.
    if (button.kind == ekButton && button.height >= 2 * kButtonLinePitch * scale + 2 &&
        caption.find(' ') != std::string::npos &&
        LineWidth(caption, scale) / DesignRatio() > (button.fitWidth > 0 ? button.fitWidth : button.width) - 24)
        lines = CaptionInTwoLines(caption, scale);
    ft.CurrentFont = previous;
    return lines;
}

bool LabelBubbleBox(TQLXApplication& app, int dialog, int element, double box[4]) {
    TQLXDialog* D = app.Dialog(dialog);
    if (!D || element < 1 || element > D->elementCount)
        return false;
    const TQLXElement& E = D->El(element);
    if (E.kind != ekLabel || E.variant != 123 || E.TopIndex == 1 || E.buttonKind == 31)
        return false;
    std::string text = app.GetElementValueText(dialog, element, false);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    if (text.size() <= 3)
        return false;
    // Measured in the font the label is drawn in.
    TQLXFontTables& ft = QLXFonts();
    const int font = ft.CurrentFont;
    if (E.textScale < 1.5f)
        SetFont(2);
    const float af = app.AspectFactor();
    float X = D->x + E.x;
    size_t lines = 1;
    if (StartsWith(text, '!'))
        X += Round(-5.7 * app.TextWidth(text.substr(1)) * E.textScale);
    else
        lines = std::max<size_t>(1, app.LabelLines(*D, E, text).size());
    // The first line's bubble is the widest: it is measured with every line after it.
    const TBubblePlace p = LabelBubblePlace(app, E, text, X, af);
    ft.CurrentFont = font;
    // The text origin's (0, 0) stands 0.635 GL units left of and 0.445 above the middle of the
    // window's 808 x 608 layout units, 639 of them to a GL unit.
    const double left = p.lineX + 3 + 404 - 0.635 * 639, top = D->y + E.y + 8 - 17 + (p.big ? 8 : 0) + 304 - 0.445 * 639;
    box[0] = left;
    box[1] = top;
    box[2] = left + p.w * 639.0 / 497;
    box[3] = top + 20.88 * static_cast<double>(lines - 1) + p.h * 639.0 / 497;
    return true;
}

// --- Where a dialog's drawing reaches -----------------------------------------------------------

namespace {
// How far past the boxes of its window and elements a dialog's drawing may reach, in layout
// units: the glow frame, the curved and bordered window frames, the texts' reliefs and shadows,
// the sunken panels of lists and edit fields.
constexpr double kReachMargin = 24;
}  // namespace

bool DialogLayoutReach(TQLXApplication& app, int dialog, double box[4]) {
    TQLXDialog* Dp = app.Dialog(dialog);
    if (!Dp) return false;
    const TQLXDialog& D = *Dp;
    // A dialog fading in or out may slide in from the side.
    if (D.fade.alpha < 0.999f) return false;
    const bool layer = dialog == app.dlg.overlayDialog || dialog == app.dlg.firstPanel || dialog == app.dlg.tablePanel;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    const auto add = [&](double ax0, double ay0, double ax1, double ay1) {
        x0 = std::min(x0, ax0);
        y0 = std::min(y0, ay0);
        x1 = std::max(x1, ax1);
        y1 = std::max(y1, ay1);
    };
    // The window (the bordered style draws the dialog at x 480 a hundred units wider).
    if (!layer && D.width != 0 && D.height != 0) add(D.x, D.y, D.x + D.width + (D.x == 480 ? 100 : 0), D.y + D.height);
    // A text runs at most to its window's right edge; in a window without a width, across the GUI.
    const double textRight = D.width > 0 ? D.x + D.width : 808;
    for (int b = 1; b <= D.elementCount; ++b) {
        const TQLXElement& E = D.El(b);
        if (E.caption == "_" || E.kind == ekTextHolder) continue;
        if (!E.visible && !IsFadeShowing(E.fade)) continue;
        const double X = D.x + E.x, Y = D.y + E.y, scale = std::max(1.0f, E.textScale);
        switch (E.kind) {
            case ekOwnerDrawn:
            case ekDragArea:
                // Drawn by their owners, wherever those draw.
                return false;
            case ekLabel: {
                // A question's heading draws its bubble as wide as its text.
                if (E.variant == 123) return false;
                const std::string text = app.GetElementValueText(dialog, b, false);
                if (text.empty()) break;
                // The lines drawn last are the label's height.
                const double top = Y - 12 * scale;
                const double bottom = Y + 8 + (E.lineStep > 0 ? E.lineStep : 20.88) * scale * std::max(1, E.height) +
                                      12 * scale;
                const bool title = E.TopIndex == 1;
                if (!title && text[0] != '!' && E.buttonKind != 31) {
                    add(X, top, std::max(X + E.width, textRight), bottom);
                    break;
                }
                // Centred titles and right-aligned texts run as wide as their text, in whichever of
                // the two fonts a label is drawn in.
                const std::string line = text[0] == '!' ? text : "!" + text;
                TQLXFontTables& ft = QLXFonts();
                const int font = ft.CurrentFont;
                double wide = 0;
                for (const int f : {0, 2}) {
                    SetFont(f);
                    wide = std::max<double>({wide, app.LineWidth(line, E.textScale),
                                             5.7 * app.TextWidth(line.substr(1)) * E.textScale});
                }
                ft.CurrentFont = font;
                if (title) {
                    const double middle = D.x + std::min<double>(808 - D.x, D.width) / 2;
                    add(middle - wide / 2 - 30, top, middle + wide / 2 + 30, bottom);
                } else {
                    add(X - wide - 30, top, X + 30, bottom);
                }
                break;
            }
            case ekGroupFrame:
                add(X, Y, X + E.width, Y + 10 + std::max(150, E.height));
                break;
            case ekTabControl:
                add(X, Y - 20, X + E.width, Y + E.height + 12);
                break;
            case ekCheckBox:
                // Its caption stands right of the box, as wide as its text (the box's width follows it).
                add(X, Y, std::max(X + E.width, textRight), Y + 25);
                break;
            default:
                // Tab headers of tall windows bend left with the window's curve.
                add(E.kind == ekImageButton ? X - 40 : X, Y, X + E.width + 8, Y + E.height + 8);
                break;
        }
    }
    if (x1 < x0) return false;
    box[0] = x0 - kReachMargin;
    box[1] = y0 - kReachMargin;
    box[2] = x1 + kReachMargin;
    box[3] = y1 + kReachMargin;
    return true;
}

bool DialogWindowReach(TQLXApplication& app, int dialog, TWindowBox& box) {
    double layout[4];
    if (!DialogLayoutReach(app, dialog, layout)) return false;
    GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, projection[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The window frame's corner stands where DrawGuiDialog lays a dialog's (0, 0); the dialog's own
    // units are 502 to a GL unit, its elements' 497: both are taken.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const double units : {497.0, 502.0})
        for (const double lx : {layout[0], layout[2]})
            for (const double ly : {layout[1], layout[3]}) {
                GLdouble wx = 0, wy = 0, wz = 0;
                if (gluProject(-0.803 + lx / units, 0.605 - ly / units, -1.9, identity, projection, viewport, &wx, &wy,
                               &wz) != GL_TRUE)
                    return false;
                x0 = std::min(x0, wx);
                y0 = std::min(y0, wy);
                x1 = std::max(x1, wx);
                y1 = std::max(y1, wy);
            }
    box.x0 = static_cast<int>(std::floor(x0));
    box.y0 = static_cast<int>(std::floor(y0));
    box.x1 = static_cast<int>(std::ceil(x1)) + 1;
    box.y1 = static_cast<int>(std::ceil(y1)) + 1;
    return true;
}
