// The framework's two option dialogs: the tools dialog with the look of the dialogs and the
// OpenGL switches, and the player's graphics and sound dialog. Their elements hold the option
// values; the option files store them.
#include <cmath>
#include <cstdio>

#include "framework/qlxapp.h"
#include "framework/qlxfullscreen.h"
#include "platform/encoding.h"

// Builds two option dialogs with their starting choices, hides them, and later refills the list of
// full-screen modes. CreateOptionDialogs does its work once and keeps the element numbers needed
// afterwards in options.elements, input and displayChoices; FillDisplayModeList finds its list
// through them. The refill belongs after the loading of the option files, because it keeps the
// entry they set as long as that entry names a mode. The .dco files record elements by number, and
// numbers follow the order of creation, so an element inserted in the middle makes existing option
// files address the wrong ones.
std::string WindowSizeText(int width, int height) {
    char text[64];
    const double ratio = height > 0 ? static_cast<double>(width) / height : 0;
    // The tolerance admits sizes that miss a ratio by rounding: 1366 x 768 gives 1.7786 against
    // 1.7778 and is still marked 16:9. A height of 0 gives the ratio 0, which matches neither
    // case, so the plain size is printed without a division by zero.
    if (std::fabs(ratio - 1.6) <= 0.01)
        std::snprintf(text, sizeof text, "%d x %d (16:10)", width, height);
    else if (std::fabs(ratio - 16.0 / 9.0) <= 0.01)
        std::snprintf(text, sizeof text, "%d x %d (16:9)", width, height);
    else
        std::snprintf(text, sizeof text, "%d x %d", width, height);
    return text;
}

namespace {

// Shorthands for building a dialog. They name no dialog when they create something, so everything
// goes into the current one; finish one dialog before creating the next.
struct Builder {
    TQLXApplication& a;
    int Label(int x, int y, const std::string& t) { return a.CreateElement(ekLabel, x, y, t, -1, -1, 0, 1); }
    int Edit(int x, int y, const std::string& t, int width, int length) {
        return a.CreateElement(ekEdit, x, y, t, width, -1, static_cast<float>(length), 1);
    }
    // The entries are numbered from 1 in the order given here. An empty list of values leaves a
    // list without entries, which the caller fills itself with AddString.
    int List(int x, int y, int width, std::initializer_list<const char*> values) {
        const int e = a.CreateElement(ekSpinnerList, x, y, "HorList2", width, 25, 0, 1);
        for (const char* v : values)
            a.AddString(e, plat::W1252(v), 0);
        return e;
    }
    // Puts element `e` on a page of the tab control, or does nothing if either number is 0. Pages
    // count from 1; the header buttons of the tools dialog are linked with 0, as they belong to no
    // single page.
    void Page(int tab, int e, int page) {
        if (!tab || !e)
            return;
        a.LinkElement(tab, e);
        // The element is looked up in the current dialog and used without a null check, so `e`
        // must have been created in the dialog now being built.
        a.Element(a.dlg.current, e)->tabNumber = static_cast<int16_t>(page);
    }
};

}  // namespace

// Called by CreateFrameworkDialogs. The tools dialog's number doubles as the mark that the work is
// done: once it is set, a second call returns at once and creates no duplicates.
void TQLXApplication::CreateOptionDialogs() {
    if (input.toolsDialog)
        return;
    Builder b{*this};
    TQLXOptionElements& el = options.elements;
    // The tools dialog.
    const int t = CreateDialog(50, 50, 700, 500, true, "QuelluxWerkzeuge - Einstellungen", true, 0, "", 1);
    input.toolsDialog = t;
    const int tab = CreateElement(ekTabControl, 10, 80, "Schrift/Border", 290, 250, 220, 1);
    el.toolsTab = tab;
    el.fontTab = CreateTabButton(ekButton, 37, 44, 140, 40, bkTabHeader, "Schrift", "", 0, 0, 0, 0, 1);
    b.Page(tab, el.fontTab, 0);
    el.borderTab = CreateTabButton(ekButton, 147, 44, 140, 40, bkTabHeader, "Border", "", 0, 0, 0, 0, 1);
    b.Page(tab, el.borderTab, 0);
    const struct {
        const char* text;
        int y;
    } page1[] = {{"Font (Charwidth):", 90},
                 {"Schrift (normal) RGBA:", 120},
                 {"Schrift (fokus) RGBA:", 150},
                 {"Schrift (disabled) RGBA:", 180},
                 {"Schriftabstand %:", 210}};
    for (const auto& l : page1)
        b.Page(tab, b.Label(10, l.y, l.text), 1);
    el.fontEdit = b.Edit(160, 95, "Arial", 120, 128);
    b.Page(tab, el.fontEdit, 1);
    // The three fields stand at y 125, 155 and 185, each 5 below its label in page1. They take
    // places 0 to 2 of colourEdits; the border page continues from 3.
    for (int i = 0; i < 3; ++i) {
        const int e = b.Edit(200, 125 + 30 * i, "99999999", 89, 8);
        Element(t, e)->variant = 1;  // digits only
        b.Page(tab, e, 1);
        el.colourEdits[i] = e;
    }
    el.spacingEdit = b.Edit(160, 215, "100", 80, 3);
    b.Page(tab, el.spacingEdit, 1);
    const struct {
        const char* text;
        int y;
    } page2[] = {{"Border 1 (oben) RGBA:", 90},
                 {"Border 2 (def) RGBA:", 120},
                 {"Border 3 (unten) RGBA:", 150},
                 {"Border 4 (weg) RGBA:", 180},
                 {"Elem-Backgr. RGBA:", 210},
                 {"Windowstyle:", 240},
                 {"Highlight:", 270}};
    for (const auto& l : page2)
        b.Page(tab, b.Label(10, l.y, l.text), 2);
    const char* colours[] = {"00354570", "00003380", "00354570", "00003380", "00003380"};
    // Five fields for the first five labels of page2, at y 95 to 215. They fill places 3 to 7 of
    // colourEdits, behind the three font colours, so a further font colour would have to move this
    // offset too.
    for (int i = 0; i < 5; ++i) {
        const int e = b.Edit(200, 95 + 30 * i, colours[i], 89, 8);
        Element(t, e)->variant = 1;
        b.Page(tab, e, 2);
        el.colourEdits[3 + i] = e;
    }
    el.windowStyleList = b.List(120, 246, 150, {"Default", "Rounded", "Curved", "Texture"});
    b.Page(tab, el.windowStyleList, 2);
    el.highlightList = b.List(120, 276, 150, {"Shining", "Shining+Turning", "Spiegel", "Schatten"});
    b.Page(tab, el.highlightList, 2);
    // From here on the elements are not linked to the tab control, so they do not depend on which
    // of its pages is open.
    b.Label(10, 340, "Quellux-Ordner:");
    el.folderEdit = b.Edit(160, 345, "data\\quellux\\", 120, 128);
    CreateElement(ekGroupFrame, 20, 390, "Infos", 270, 100, 0, 1);
    b.Label(30, 410, "FPS:");
    b.Label(30, 430, plat::W1252("Auflösung:"));
    // The number of this label is kept, like those of the height and the window position below, so
    // that the value can be replaced later; the text given here is only a start.
    el.widthLabel = b.Label(130, 430, "640");
    el.heightLabel = b.Label(180, 430, "480");
    b.Label(30, 450, "Position:");
    input.windowLeftField = b.Label(130, 450, "0");
    input.windowTopField = b.Label(180, 450, "0");
    b.Label(130, 410, "0");
    b.Label(30, 470, "Version 4.0");
    CreateElement(ekGroupFrame, 310, 50, "OpenGL", 220, 260, 0, 1);
    const char* gl[] = {"GL_CULL_FACE:", "GL_DEPTH_TEST:", "GL_COL.MATERIAL:", "GL_BLEND:",
                        "GL_MATERIAL:",  "Stenciltest:",   "16 Bit Test:"};
    for (int i = 0; i < 7; ++i) {
        // Each switch takes 32 units, the label above and its list 14 lower. The last one starts
        // at 75 + 32 * 6 = 267, its list ends at 281 + 25 = 306, and the frame around them ends at
        // 310; an eighth switch needs a taller frame.
        const int y = 75 + 32 * i;
        b.Label(320, y, gl[i]);
        // Rows 2 and 4 choose a material parameter instead of on or off. They are picked by their
        // position in `gl`, so a name inserted before them must shift these two numbers as well.
        if (i == 2)
            b.List(320, y + 14, 150,
                   {"Disabled", "GL_EMISSION", "GL_AMBIENT", "GL_DIFFUSE", "GL_SPECULAR", "GL_AMBIENT&D."});
        else if (i == 4)
            b.List(320, y + 14, 150,
                   {"Disabled", "GL_EMISSION", "GL_AMBIENT", "GL_DIFFUSE", "GL_SPECULAR", "GL_AMBIENT&D.",
                    "GL_SHININESS", "GL_COLOR_INDEXES"});
        else
            b.List(320, y + 14, 150, {"Enabled", "Disabled"});
    }
    CreateElement(ekGroupFrame, 540, 180, "Einstellungen", 150, 220, 0, 1);
    el.refreshButton = CreateElement(ekButton, 540, 220, "Aktualisieren", 140, 36, 0, 1);
    el.graphicsButton = CreateElement(ekButton, 540, 265, "Grafikoptionen", 140, 36, 0, 1);
    el.glInfoButton = CreateElement(ekButton, 540, 310, "GLInfo", 140, 36, 0, 1);
    el.toolsBackButton = CreateElement(ekButton, 540, 355, plat::W1252("Zurück"), 140, 36, 0, 1);
    CreateElement(ekGroupFrame, 540, 50, "Sonstige", 150, 110, 0, 1);
    b.Label(550, 80, "Drehgeschw.");
    el.speedEdits[0] = b.Edit(550, 120, "550", 40, 4);
    el.speedEdits[1] = b.Edit(595, 120, "200", 40, 4);
    el.speedEdits[2] = b.Edit(640, 120, "50", 40, 4);
    // Stands after the last element of both pages has been linked, so that the choice of page 1
    // takes in all of them.
    SelectTab(t, tab, 1);

    // The graphics and sound dialog.
    const int g = CreateStandardDialog(1, "Grafik/Sound");
    // FirstProgramDialog counts the program's own dialogs from the number after this one. A
    // framework dialog created later would be saved and loaded among the program's dialog states.
    input.graphicsDialog = g;
    el.graphicsBack = CreateTabButton(ekButton, 260, 430, 140, 40, 0, plat::W1252("Zurück"), "", 0, 0, 0, 0, 1);
    const int gtab = CreateElement(ekTabControl, 10, 80, "Grafik/Sound", 620, 330, 0, 1);
    el.graphicsTab = gtab;
    b.Page(gtab, CreateElement(ekGroupFrame, 30, 95, "Bildschirmmodus", 270, 190, 0, 1), 1);
    const int mode = CreateElement(ekRadioGroup, 0, 0, "Bildschirmmodus", 0, 0, 0, 1);
    const int window = CreateElement(ekCheckBox, 45, 120, "Fenster", -1, -1, 0, 1);
    const int windowList = b.List(45, 150, 200, {});
    // Entry n of the list is the nth size of kWindowSizes, so the order of that table is also the
    // meaning of the entry number stored in the option file.
    for (const TQLXWindowSize& s : kWindowSizes)
        AddString(windowList, WindowSizeText(s.width, s.height), 0);
    const int full = CreateElement(ekCheckBox, 45, 190, "Vollbild", -1, -1, 0, 1);
    const int fullList = b.List(45, 220, 200, {});
    const tFullScreen& modes = displayChoices.fullScreen;
    // Modes are numbered from 1 like list entries, so entry i stands for Mode(i).
    // FillDisplayModeList later replaces these texts but keeps that numbering.
    for (int i = 1; i <= modes.Count(); ++i)
        AddString(fullList, DisplayModeText(modes.Mode(i), false), 0);
    // The two list numbers are held twice, here and in options.elements; both places must name the
    // same lists.
    displayChoices.windowSizeList = windowList;
    displayChoices.displayModeList = fullList;
    el.radioGroup = mode;
    el.windowRadio = window;
    el.fullRadio = full;
    el.windowList = windowList;
    el.fullList = fullList;
    LinkElement(mode, window);
    LinkElement(mode, full);
    AddLink(mode, windowList);
    AddLink(mode, fullList);
    // Only the group itself is put on the page. The two boxes and their lists hang on the group by
    // the links made just above.
    b.Page(gtab, mode, 1);
    b.Page(gtab, CreateElement(ekGroupFrame, 320, 95, "Grafikdetail", 300, 190, 0, 1), 1);
    const struct {
        const char* label;
        std::initializer_list<const char*> values;
    } detail[] = {{"Texturgenauigkeit", {"Niedriges Detail", "Standard", "Hohes Detail"}},
                  {"3D - Detailstufe", {"Sehr niedrig", "Niedrig", "Standard", "Hoch", "Sehr hoch", "Extrem hoch"}},
                  {"Effekte (nur 32 Bit)", {"Keine", "Reflektion", "Schatten", "Alle"}},
                  {"Effekte Detail", {"Niedrig", "Standard", "Hoch"}}};
    // In the same order as the rows of `detail`: row i stores its list through pointer i, so the
    // two tables can only be reordered together.
    int32_t* detailLists[4] = {&el.textureList, &el.detailList, &el.effectsList, &el.effectsDetailList};
    for (int i = 0; i < 4; ++i) {
        // The labels take a smaller text than the dialog's, so that the longest one
        // ("Texturgenauigkeit") ends before its list's left arrow.
        const int label = b.Label(325, 119 + 40 * i, detail[i].label);
        if (TQLXElement* l = Element(g, label)) l->textScale = 0.8f;
        b.Page(gtab, label, 1);
        const int e = CreateElement(ekSpinnerList, 470, 114 + 40 * i, "HorList2", 120, 25, 0, 0.9f);
        for (const char* v : detail[i].values)
            AddString(e, plat::W1252(v), 0);
        b.Page(gtab, e, 1);
        *detailLists[i] = e;
        // The list's entry button, which shows the detail texture behind its text.
        const TQLXElement* list = Element(g, e);
        // Relies on the entry button being the last link the new spinner list received. Without
        // any link previews[i] keeps the value it had.
        if (list && !list->links.empty()) el.previews[i] = list->links.back();
    }
    el.shadowBox = CreateElement(ekCheckBox, 140, 297, "Schatteneffekt", -1, -1, 0, 1);
    b.Page(gtab, el.shadowBox, 1);
    el.reflectionBox = CreateElement(ekCheckBox, 140, 329, "Spiegelung", -1, -1, 0, 1);
    b.Page(gtab, el.reflectionBox, 1);
    el.softBox = CreateElement(ekCheckBox, 310, 297, "Weiche Schatten", -1, -1, 0, 1);
    b.Page(gtab, el.softBox, 1);
    const int apply =
        CreateTabButton(ekButton, 160, 380, 325, 40, 0, plat::W1252("Änderungen übernehmen"), "", 0, 0, 0, 0, 1);
    el.applyButton = apply;
    // The button starts disabled, but this is only the built state: LoadDialogFile sets the
    // enabled mark of each element it restores from the file's record.
    SetEnabled(g, apply, false);
    b.Page(gtab, apply, 1);
    // Page 2 occupies the same area as page 1. An element left off its page here would be drawn
    // across the graphics settings.
    b.Page(gtab, CreateElement(ekGroupFrame, 60, 110, plat::W1252("Lautstärke"), 520, 220, 0, 1), 2);
    const char* volumes[] = {"Sprachausgabe", "Soundeffekte", "Musik"};
    for (int i = 0; i < 3; ++i) {
        b.Page(gtab, b.Label(90, 144 + 44 * i, volumes[i]), 2);
        // Entry n means (n - 1) * 20 percent: entry 1 is "Aus", entry 4 is 60%, entry 6 is full
        // volume.
        el.volumeLists[i] =
            b.List(300, 140 + 44 * i, 200, {"Aus", "Ein (20%)", "Ein (40%)", "Ein (60%)", "Ein (80%)", "Ein (100%)"});
        b.Page(gtab, el.volumeLists[i], 2);
    }
    b.Page(gtab, b.Label(90, 276, "Musiktitel"), 2);
    // Continues the rows of the volume lists as the fourth: 140 + 44 * 3 = 272, with its label 4
    // lower at 276.
    el.trackList =
        b.List(300, 272, 200, {"Gemischt", "Musiktitel 1", "Musiktitel 2", "Musiktitel 3", "Musiktitel 4", "Musiktitel 5"});
    b.Page(gtab, el.trackList, 2);
    SelectTab(g, gtab, 1);
    // The entries the dialogs show as built: a window, standard detail, every effect list at
    // "Alle", full volume and the mixed music.
    const auto choose = [this](int dialog, int list, int entry) {
        // Sets the index and then the list's caption, since the caption is the text on show. The
        // dialog is passed by number, so this also works for the tools dialog while the graphics
        // dialog is the current one.
        SetTopIndex(dialog, list, entry);
        if (TQLXElement* e = Element(dialog, list)) e->caption = GetListString(dialog, list, entry).substr(0, kInlineTextLength);
    };
    choose(t, el.windowStyleList, 1);
    choose(t, el.highlightList, 1);
    // The list of full-screen modes gets no choice here; its entry comes from the option file or,
    // failing that, from FillDisplayModeList.
    SetChecked(g, window, true);
    choose(g, windowList, 1);
    choose(g, el.textureList, 2);
    choose(g, el.detailList, 3);
    choose(g, el.effectsList, 4);
    choose(g, el.effectsDetailList, 2);
    for (int e : el.volumeLists) choose(g, e, 6);
    choose(g, el.trackList, 1);
    HideDialog(t);
    HideDialog(g);
    // While one of the two dialogs is active its values show at once; their buttons answer here.
    input.PreviewOptions = [this] { ApplyOptions(false); };
    // Both callbacks hold the address of this application object, so it must stay in place for as
    // long as they can be called; a copy of it would still call into the first one.
    input.AnswerOptionsDialog = [this](int dialog, int element) { return AnswerOptionButtons(dialog, element); };
}

// Rebuilds the mode list's texts and makes sure that its entry names an existing mode. If the list
// has not been created yet, nothing happens.
void TQLXApplication::FillDisplayModeList() {
    const int g = input.graphicsDialog, e = displayChoices.displayModeList;
    TQLXElement* list = e >= 1 ? Element(g, e) : nullptr;
    if (!list)
        return;
    const tFullScreen& modes = displayChoices.fullScreen;
    // Emptied without its entry: the option files have just set it.
    ClearList(g, e, false);
    // AddString takes no dialog and adds to the current one, so the graphics dialog is made
    // current for the loop and the caller's dialog is restored after it.
    const int previous = dlg.current;
    SetCurrentDialog(g);
    for (int i = 1; i <= modes.Count(); ++i)
        AddString(e, DisplayModeText(modes.Mode(i), true), 0);
    SetCurrentDialog(previous);
    // An entry past the end (the option files came from another screen) or none at all would
    // name no mode; the desktop's own mode is then the sound choice.
    list = Element(g, e);
    int entry = list->TopIndex;
    // For example, entry 12 saved on a screen with 12 modes is out of range where only 8 exist,
    // and an entry of 0 means nothing was chosen.
    if (entry < 1 || entry > modes.Count()) {
        const plat::DisplayMode& d = modes.Desktop();
        entry = modes.IndexOfMode(d.width, d.height, d.bits);
        // IndexOfMode gives 0 when the desktop's mode is not in the list; the first mode is taken
        // then. With no modes at all the entry stays 0.
        if (entry == 0 && modes.Count() >= 1)
            entry = 1;
    }
    SetTopIndex(g, e, entry);
    // The caption is taken anew even if the entry is unchanged, because the list's texts were just
    // rebuilt with a different flag to DisplayModeText. For entry 0 there is no text to fetch and
    // the old caption stays.
    if (entry >= 1)
        list->caption = GetListString(g, e, entry).substr(0, kInlineTextLength);
}
