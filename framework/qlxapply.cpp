// Applying the option dialogs: their values reach the option record and the switches the renderer,
// the display code and the sound code read; the graphics and sound dialog's pages and buttons, the
// tools dialog's buttons, and the window's size and place at start-up.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "framework/qlxfullscreen.h"
#include "framework/qlxservices.h"
#include "platform/encoding.h"
#include "platform/window.h"

namespace {

// A whole decimal number; anything else is refused with an exception (the fallback's trigger).
int StrictInt(const std::string& text) {
    const std::string s = text.empty() ? std::string("0") : text;
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    if (i >= s.size() || s.size() > 10) throw std::invalid_argument("not a number: " + s);
    long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') throw std::invalid_argument("not a number: " + s);
        v = v * 10 + (s[i] - '0');
    }
    return static_cast<int>(s[0] == '-' ? -v : v);
}

// A colour edit: eight digits RRGGBBAA, each pair 00..99.
TQLXColour StrictColour(const std::string& text) {
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("not a colour: " + text);
    return ParseColour(text);
}

}  // namespace

namespace {

// The current entry of a spinner list, 1-based (a list never chosen counts as its first entry).
int Entry(const TQLXApplication& app, int dialog, int element) {
    const TQLXElement* e = app.Element(dialog, element);
    if (!e || e->Stringscount < 1) return 1;
    return std::clamp<int>(e->TopIndex, 1, e->Stringscount);
}

}  // namespace

void TQLXApplication::ApplyOptions(bool apply) {
    MarkChanged();
    TQLXOptions& o = options;
    const TQLXOptionElements& el = o.elements;
    const int t = input.toolsDialog, g = input.graphicsDialog;
    if (!Dialog(t) || !Dialog(g)) return;
    bool fallback = false;
    try {
        // The tools dialog's speeds, colours, font, folder and styles.
        int speeds[3];
        for (int i = 0; i < 3; ++i) speeds[i] = StrictInt(GetElementText(t, el.speedEdits[i]));
        TQLXColour colours[8];
        for (int i = 0; i < 8; ++i) colours[i] = StrictColour(GetElementText(t, el.colourEdits[i]));
        std::copy(speeds, speeds + 3, o.rotationSpeeds);
        std::copy(colours, colours + 8, o.colours);
        o.fontName = GetElementText(t, el.fontEdit);
        o.folder = GetElementText(t, el.folderEdit);
        o.windowStyle = Entry(*this, t, el.windowStyleList);
        o.highlightStyle = Entry(*this, t, el.highlightList);
        o.letterSpacing = 1.1f;
        // The effect boxes. Soft shadows need an auxiliary colour buffer and the shadow effect.
        o.shadowEffect = GetChecked(g, el.shadowBox) ? 1 : 0;
        o.reflection = GetChecked(g, el.reflectionBox) ? 1 : 0;
        const bool softAllowed = o.shadowEffect && !noAuxBuffer;
        if (!softAllowed) SetChecked(g, el.softBox, false);
        SetEnabled(g, el.softBox, softAllowed);
        o.softShadows = GetChecked(g, el.softBox) ? 1 : 0;
    } catch (const std::exception& ex) {
        WriteProtocol(std::string("Options: ") + ex.what() + "; the fallback values are used");
        fallback = true;
        o.rotationSpeeds[0] = 550;
        o.rotationSpeeds[1] = 250;
        o.rotationSpeeds[2] = 50;
        o.fontName = "Arial";
        // The fallback colours on the edits' 0..99 scale, converted as the edits are.
        for (int i = 0; i < 5; ++i) {
            const float v = (i < 3 ? 99.0f : 50.0f) / 99.0f;
            o.colours[i] = TQLXColour{v, v, v, v};
        }
        o.folder = "data\\quellux";
        o.letterSpacing = 1.0f;
        o.shadowEffect = o.softShadows = o.reflection = 0;
    }
    // The switches the table reads, then what the colour depth allows of them.
    effShadows = o.shadowEffect;
    effSoftShadows = o.softShadows;
    effReflections = o.reflection;
    if (textures.readColourDepthForEffects) UpdateEffectAvailability(textures.colourDepth);
    o.reflection = effReflections;
    // The graphics dialog's values.
    o.fullScreen = GetChecked(g, el.fullRadio) ? 1 : 0;
    o.windowSizeIndex = Entry(*this, g, el.windowList);
    o.fullScreenIndex = Entry(*this, g, el.fullList);
    o.textureDetail = Entry(*this, g, el.textureList);
    const int detailEntry = Entry(*this, g, el.detailList);
    o.detail3D = std::min(detailEntry, 5);
    o.speechLevel = 7 - Entry(*this, g, el.volumeLists[0]);
    o.effectsLevel = 7 - Entry(*this, g, el.volumeLists[1]);
    o.musicLevel = 7 - Entry(*this, g, el.volumeLists[2]);
    o.musicTrack = Entry(*this, g, el.trackList);
    o.effectsDetail = 3;
    // The codes that tell a display change from the applied one.
    o.displayCode = o.textureDetail + o.windowSizeIndex * 2 + o.fullScreenIndex * 10;
    if (o.fullScreen) o.displayCode *= 2;
    o.detailCode = o.textureDetail + (o.fullScreen ? 100 : 0);
    // The apply button is enabled while anything differs from what was applied.
    bool changed = o.displayCode != o.appliedDisplayCode || o.musicTrack != o.appliedTrack ||
                   o.appliedSpeech + o.appliedEffects != o.speechLevel + o.effectsLevel;
    if (!o.fullScreen && o.windowSizeIndex >= 1 && o.windowSizeIndex <= kWindowSizeCount &&
        kWindowSizes[o.windowSizeIndex - 1].width != windowWidth)
        changed = true;
    SetEnabled(g, el.applyButton, changed);
    if (apply) {
        o.appliedDisplayCode = o.displayCode;
        o.appliedTrack = o.musicTrack;
        o.appliedSpeech = o.speechLevel;
        o.appliedEffects = o.effectsLevel;
        o.appliedMusic = o.musicLevel;
    }
    // The effects level; after a failed read it is the "Effekte Detail" entry.
    const int level = fallback ? Entry(*this, g, el.effectsDetailList) : detailEntry == 6 ? 3 : 2;
    o.effectsLevelAtMost1 = level <= 1 ? 1 : 0;
    o.effectsLevelAtMost2 = level <= 2 ? 1 : 0;
    // The live copies the renderer and the input read.
    std::copy(o.rotationSpeeds, o.rotationSpeeds + 3, input.rotationSpeeds);
    fontName = o.fontName;
    fontNormal = o.colours[0];
    fontFocus = o.colours[1];
    fontDisabled = o.colours[2];
    border1 = o.colours[3];
    border2 = o.colours[4];
    dlg.dialogColour[0] = border1.r;
    dlg.dialogColour[1] = border1.g;
    dlg.dialogColour[2] = border1.b;
    dlg.dialogColour[3] = border1.a;
    QLXFonts().windowStyle = o.windowStyle;
    // A running program reads the card's capabilities again.
    if (state == qsRunning) QueryGLCaps(false);
    if (!fallback) {
        o.textureDetail = 2;
        ForceStandardTextureDetail();
    }
}

namespace {

// Opens the graphics and sound dialog on one of its pages. The page switch hides what hangs below
// the radio group (the radio buttons and the size lists with their parts); the graphics page
// shows them again.
void ShowOptionsPage(TQLXApplication& app, int page, const char* title) {
    const int g = app.input.graphicsDialog;
    const TQLXOptionElements& el = app.options.elements;
    if (!app.Dialog(g)) return;
    const bool display = page == 1;
    app.SelectTab(g, el.graphicsTab, page);
    app.SetElementText(g, 1, 0, title);
    app.OpenDialog(g);
    for (int e : {el.windowRadio, el.fullRadio, el.windowList, el.fullList}) app.SetVisible(g, e, display);
    for (int e : {el.windowList, el.fullList}) app.SetLinkedVisible(g, e, display);
}

}  // namespace

void TQLXApplication::ShowGraphicsOptions() { ShowOptionsPage(*this, 1, "Grafik"); }

void TQLXApplication::ShowSoundOptions() { ShowOptionsPage(*this, 2, "Sound"); }

void TQLXApplication::LoadOptionsAndWindow() {
    LoadOptions();
    // The window's last size and place, as the "Infos" labels show them.
    const int t = input.toolsDialog;
    const TQLXOptionElements& el = options.elements;
    const auto number = [&](int element, int fallback) {
        try {
            return StrictInt(GetElementText(t, element));
        } catch (const std::exception&) {
            return fallback;
        }
    };
    TQLXOptions& o = options;
    o.windowWidth = std::max(number(el.widthLabel, 640), 1);
    o.windowHeight = std::max(number(el.heightLabel, 480), 1);
    o.windowLeft = std::max(number(input.windowLeftField, 0), 0);
    o.windowTop = std::max(number(input.windowTopField, 0), 0);
    // Kept on the screen.
    int sw = 0, sh = 0;
    plat::GetScreenSize(sw, sh);
    if (sw > 0 && sh > 0) {
        if (o.windowHeight >= sh) o.windowHeight = sh;
        if (o.windowWidth > sw) o.windowWidth = sw;
        if (o.windowLeft + o.windowWidth > sw) o.windowLeft = sw - o.windowWidth;
        if (o.windowTop + o.windowHeight > sh) o.windowTop = sh - o.windowHeight;
    }
    input.windowLeft = o.windowLeft;
    input.windowTop = o.windowTop;
    if (withDisplay && plat::HasWindow()) {
        plat::SetClientSize(o.windowWidth, o.windowHeight);
        plat::SetWindowPos(o.windowLeft, o.windowTop);
    }
    ApplyOptions(true);
}

// Shows the window's size in the tools dialog's "Infos" labels, from which the next start takes it.
void TQLXApplication::ShowWindowSize(int width, int height) {
    const int t = input.toolsDialog;
    const TQLXOptionElements& el = options.elements;
    if (!Dialog(t) || el.widthLabel < 1 || el.heightLabel < 1 || width < 1 || height < 1) return;
    SetElementText(t, el.widthLabel, 0, std::to_string(width));
    SetElementText(t, el.heightLabel, 0, std::to_string(height));
}

bool TQLXApplication::AnswerOptionButtons(int dialog, int element) {
    const TQLXOptionElements& el = options.elements;
    TQLXOptions& o = options;
    if (dialog >= 1 && dialog == input.toolsDialog) {
        if (element == el.fontTab || element == el.borderTab) {
            SelectTab(dialog, el.toolsTab, element == el.fontTab ? 1 : 2);
        } else if (element == el.toolsBackButton) {
            CloseDialog(dialog);
        } else if (element == el.glInfoButton) {
            ShowGLInfo();
        } else if (element == el.graphicsButton) {
            ShowGraphicsOptions();
        } else if (element == el.refreshButton) {
            SaveOptionFiles();
            ApplyOptions(false);
            if (o.displayCode != o.appliedDisplayCode) {
                // A new context for the window's client size, the framework's pictures again,
                // then the options and the window as at start-up.
                int w = windowWidth, h = windowHeight;
                if (withDisplay && plat::HasWindow()) plat::GetClientSize(w, h);
                if (withDisplay) InitGLContext(w, h);
                std::string folder = o.folder;
                std::replace(folder.begin(), folder.end(), '\\', '/');
                LoadFrameworkTextures(programFolder + "/" + folder);
                LoadOptionsAndWindow();
            }
        } else {
            return false;
        }
        return true;
    }
    if (dialog < 1 || dialog != input.graphicsDialog) return false;
    if (element == el.graphicsBack) {
        CloseDialog(dialog);
        Raise(evMusicSettings, evMusicSettings);
        // In a window whose display settings are in force, the window takes the chosen size.
        if (!o.fullScreen && o.detailCode == o.detailCodeInForce) SetWindowMode();
        return true;
    }
    if (element == el.applyButton) {
        input.graphicsApplied = 1;
        if (o.displayCode != o.appliedDisplayCode) {
            ApplyOptions(true);
            if (o.fullScreen) {
                if (QLXNeighbours().PauseMusic) QLXNeighbours().PauseMusic();
                SwitchToFullScreen(-1, true);
                if (QLXNeighbours().ResumeMusic) QLXNeighbours().ResumeMusic();
                Raise(evMusicRestart, evMusicRestart);
            } else {
                ApplyOptions(false);
                // The detail in force changes when the display leaves full screen or the
                // texture detail was chosen anew: the framework's pictures are loaded again.
                const bool detailChanged = o.detailCode != o.detailCodeInForce;
                SetWindowMode();
                if (detailChanged) {
                    LoadFrameworkTextures();
                    Raise(evMusicRestart, evMusicRestart);
                } else {
                    Raise(evMusicSettings, evMusicSettings);
                }
            }
        } else {
            ApplyOptions(true);
            Raise(evMusicSettings, evMusicSettings);
        }
        return true;
    }
    // Any other control of the dialog: its change shows at once.
    ApplyOptions(false);
    return false;
}

void TQLXApplication::PrepareOptionPreviews() {
    const int g = input.graphicsDialog;
    const TQLXOptionElements& el = options.elements;
    if (!Dialog(g)) return;
    for (int e : el.previews) {
        TQLXElement* p = Element(g, e);
        if (!p) continue;
        SetElementImage(g, e, -textures.detailPattern);
        p->height = 25;
        p->thumbLength = 16;
        p->relief = 0.65f;
    }
    // The two lists that decide nothing leave the page, with their labels.
    for (int e : {el.effectsList, el.effectsDetailList}) {
        for (int k : {e - 1, e}) {
            TQLXElement* p = Element(g, k);
            if (!p) continue;
            SetVisibleNow(g, k, false);
            p->tabNumber = 0;
            SetLinkedVisible(g, k, false);
        }
    }
}
