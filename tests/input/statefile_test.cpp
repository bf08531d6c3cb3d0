// Dialog state files, option files and whole dialog records.
#include <fstream>

#include "framework/qlxdialogio.h"
#include "platform/paths.h"
#include "shell/unit1.h"
#include "tests/input/inputfixture.h"

namespace {

// A dialog with one element of every kind, built the same way on every run.
struct Kinds {
    int d = 0;
    // Element numbers as returned by CreateElement. They need not be consecutive, because the list
    // and the spinner create parts of their own in between.
    int button = 0, label = 0, check = 0, radioGroup = 0, radio1 = 0, radio2 = 0, image = 0, edit = 0, list = 0,
        area = 0, multi = 0, spinner = 0, tabs = 0, frame = 0, plain11 = 0, owner = 0, key = 0;
};

// State files name elements by number, so the writing and the reading application must build the
// dialog in the same order. An element inserted in the middle would shift the numbers of those
// behind it.
Kinds BuildDialog(TQLXApplication& app, const std::string& name = "#kinds") {
    Kinds k;
    k.d = app.CreateDialog(50, 50, 700, 500, false, name, false, 0, "", 1);
    k.button = app.CreateElement(ekButton, 10, 10, "OK", -1, -1, 0, 1);
    k.label = app.CreateElement(ekLabel, 10, 50, "Titel", -1, -1, 1, 1);
    k.check = app.CreateElement(ekCheckBox, 10, 80, "Ton", -1, -1, 0, 1);
    k.radioGroup = app.CreateElement(ekRadioGroup, 0, 0, "", 10, 10, 0, 1);
    k.radio1 = app.CreateElement(ekCheckBox, 10, 110, "Fenster", -1, -1, 0, 1);
    k.radio2 = app.CreateElement(ekCheckBox, 10, 140, "Vollbild", -1, -1, 0, 1);
    app.LinkElement(k.radioGroup, k.radio1);
    app.LinkElement(k.radioGroup, k.radio2);
    k.image = app.CreateRawElement(ekImageButton, 10, 170, 34, 34, 12, "");
    // The length of 60 leaves room for the 52 characters that ChangeEverything puts in.
    k.edit = app.CreateElement(ekEdit, 10, 210, "Spieler", 200, 0, 60, 1);
    k.list = app.CreateElement(ekListBox, 300, 10, "", 200, 128, 0, 1);
    // Two of the entries contain characters that the state file uses as separators.
    for (const char* t : {"a", "b|c", "d<e>f"})
        app.AddString(k.list, t, 0);
    k.area = app.CreateElement(ekDragArea, 300, 200, "", 100, 100, 0, 1);
    k.multi = app.CreateElement(ekMultiColumnList, 300, 320, "", 200, 100, 2, 1);
    k.spinner = app.CreateElement(ekSpinnerList, 10, 250, "HorList2", 150, 25, 0, 1);
    for (const char* t : {"Niedrig", "Standard", "Hoch"})
        app.AddString(k.spinner, t, 0);
    k.tabs = app.CreateElement(ekTabControl, 10, 300, "Eins/Zwei", 200, 100, 0, 1);
    k.frame = app.CreateElement(ekGroupFrame, 10, 420, "Gruppe", 200, 50, 0, 1);
    k.plain11 = app.CreateElement(ekPlain11, 600, 10, "", 20, 20, 0, 1);
    k.owner = app.CreateElement(ekOwnerDrawn, 600, 40, "", 20, 20, 0, 1);
    k.key = app.CreateElement(ekEdit, 10, 460, "", 200, 0, 20, 1);
    // Marks the text as one that must not reach a file; the tests search the written bytes for it.
    app.Element(k.d, k.key)->secret = 1;
    return k;
}

// Element states a state file keeps.
struct Kept {
    uint8_t enabled, visible, checked;
    int16_t sel, top;
    std::string caption;
    // The defaulted comparison covers each member, so a field added here is compared without
    // further work, but States must then fill it.
    bool operator==(const Kept&) const = default;
};

// Entry i of the result belongs to element i + 1. The loop runs over elementCount, so the parts
// that lists and spinners create for themselves are compared too.
std::vector<Kept> States(TQLXApplication& app, int d) {
    std::vector<Kept> out;
    for (int e = 1; e <= app.Dialog(d)->elementCount; ++e) {
        const TQLXElement& E = *app.Element(d, e);
        // The braces fill Kept in the order of its members. Captions are taken from edits alone
        // and left empty for other kinds, so they can't cause a difference there.
        out.push_back({E.enabled, E.visible, E.checked, E.SelIndex, E.TopIndex,
                       E.kind == ekEdit ? app.GetElementText(d, e) : std::string()});
    }
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Changes every kept state of the dialog, differently per element.
void ChangeEverything(TQLXApplication& app, const Kinds& k) {
    // The values depend on the element number, so a state loaded into the wrong element shows up.
    // Element 6 becomes disabled, invisible and checked, with SelIndex 18 and TopIndex -6.
    for (int e = 1; e <= app.Dialog(k.d)->elementCount; ++e) {
        TQLXElement& E = *app.Element(k.d, e);
        E.enabled = e % 2;
        E.visible = e % 3 != 0;
        E.checked = e % 2 == 0;
        E.SelIndex = static_cast<int16_t>(e * 3);
        // A label keeps its own TopIndex on loading, so a changed one would not come back from the
        // file.
        E.TopIndex = static_cast<int16_t>(e == k.label ? E.TopIndex : -e);
    }
    // This must follow the loop, which has just given the spinner a negative TopIndex. Entry 2 is
    // "Standard", the text expected after loading.
    app.SetTopIndex(k.d, k.spinner, 2);
    // The text contains the separators of the file format and a percent sign, which must all
    // survive writing and reading.
    app.SetElementText(k.d, k.edit, 0, "Name|mit <Trennern> und % 7C, laenger als 26 Zeichen");
    app.SetElementText(k.d, k.key, 0, "geheim123");
}

TEST(StateFile, RoundTripOfEveryKind) {
    TempProgramFolder folder;
    std::vector<Kept> saved;
    const std::string file = folder.File("di_test.dco");
    {
        // The first application ends with this block, so the states found in the second one can
        // only have come from the file.
        TQLXApplication app(false);
        const Kinds k = BuildDialog(app);
        ChangeEverything(app, k);
        saved = States(app, k.d);
        app.WriteDialogFile(k.d, file);
        const std::string bytes = ReadFile(file);
        // A search from the end limited to position 0 is a test for the beginning: the header with
        // the dialog's number, then the record of element 1, which is enabled and visible.
        EXPECT_EQ(bytes.rfind("*|" + std::to_string(k.d) + "|>|1|1|", 0), 0u);
        EXPECT_EQ(bytes.find("geheim"), std::string::npos);
        // No temporary file may remain beside the finished one.
        EXPECT_FALSE(plat::FileExists(file + ".tmp"));
        // The index names the file and the dialog.
        EXPECT_NE(folder.Read("data/settings/indexes.txt").find(file + " <= #kinds\r\n"), std::string::npos);
    }
    TQLXApplication app(false);
    const Kinds k = BuildDialog(app);
    // A value different from the saved one, to show that loading neither replaces nor clears it.
    app.SetElementText(k.d, k.key, 0, "live");
    app.LoadDialogFile(k.d, file, 0);
    std::vector<Kept> loaded = States(app, k.d);
    ASSERT_EQ(loaded.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        if (static_cast<int>(i) + 1 == k.key) {
            EXPECT_EQ(loaded[i].caption, "live");  // a key never comes from a file
            // The key's caption is made equal so that its other states are still compared below.
            loaded[i].caption = saved[i].caption;
        }
        EXPECT_EQ(loaded[i], saved[i]) << "element " << i + 1;
    }
    // The spinner's text has to follow the loaded TopIndex of 2.
    EXPECT_EQ(app.GetElementText(k.d, k.spinner), "Standard");
    EXPECT_EQ(app.GetListString(k.d, k.list, 2), "b|c");
}

TEST(StateFile, BadFieldIsSkippedAndLogged) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    const Kinds k = BuildDialog(app);
    const std::string file = folder.File("di_bad.dco");
    ChangeEverything(app, k);
    const std::vector<Kept> saved = States(app, k.d);
    app.WriteDialogFile(k.d, file);
    // Element `check`: SelIndex not a number; element `edit`: TopIndex beyond 16 bits.
    std::string bytes = ReadFile(file);
    // The closing "|" keeps element 1 from matching 10 or 11. The lambda holds bytes by reference
    // and searches anew, so it stays right after a replacement has moved the later records.
    const auto recordOf = [&](int e) { return bytes.find(">|" + std::to_string(e) + "|"); };
    // Counts fields from the "|" behind the ">": 1 is the element number, 7 is SelIndex and 8 is
    // TopIndex.
    const auto fieldAt = [&](size_t record, int n) {
        size_t at = record + 1;
        for (int i = 0; i < n; ++i)
            at = bytes.find('|', at) + 1;
        return at;
    };
    size_t at = fieldAt(recordOf(k.check), 7);
    // The check box is element 3, so the "9" written for it becomes "x7". The text grows by one
    // character, which is why the edit's position is looked up only afterwards.
    bytes.replace(at, bytes.find('|', at) - at, "x7");
    at = fieldAt(recordOf(k.edit), 8);
    // 99999 is above 32767, the largest value of a 16-bit index.
    bytes.replace(at, bytes.find('|', at) - at, "99999");
    WriteFile(file, bytes);

    TQLXApplication fresh(false);
    const Kinds f = BuildDialog(fresh);
    // The file leaves the key out, so the new dialog is given the same text by hand to make the
    // comparison below hold.
    fresh.SetElementText(f.d, f.key, 0, "geheim123");
    fresh.LoadDialogFile(f.d, file, 0);
    const std::vector<Kept> loaded = States(fresh, f.d);
    for (size_t i = 0; i < saved.size(); ++i) {
        Kept want = saved[i];
        const int e = static_cast<int>(i) + 1;
        // Only the damaged field stays as built; the other fields of the same record are still
        // expected to load.
        if (e == k.check)
            want.sel = 0;  // as built
        if (e == k.edit)
            want.top = 0;
        EXPECT_EQ(loaded[i], want) << "element " << e;
    }
    const std::string log = folder.Read("proto3.txt");
    EXPECT_NE(log.find("element " + std::to_string(k.check) + ", SelIndex \"x7\" skipped"), std::string::npos);
    EXPECT_NE(log.find("element " + std::to_string(k.edit) + ", TopIndex \"99999\" skipped"), std::string::npos);
}

TEST(StateFile, DamagedRecordLeavesTheOthersAndExtraRecordsAreIgnored) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    const Kinds k = BuildDialog(app);
    const std::string file = folder.File("di_short.dco");
    // Record 1 is cut short; record 2 sets the label; a third record has no element to go to.
    WriteFile(file, "*|9|>|1|0|>|2|0|0|X|1|0|4|5|0||>|3|0|0||1|0|1|1|0||");
    const int count = app.Dialog(k.d)->elementCount;
    // With the count lowered to 2, the third record has no element. The count is restored before
    // the checks, as element 3 is asked for below.
    app.Dialog(k.d)->elementCount = 2;
    app.LoadDialogFile(k.d, file, 0);
    app.Dialog(k.d)->elementCount = static_cast<int16_t>(count);
    EXPECT_TRUE(app.GetEnabled(k.d, 1));
    EXPECT_FALSE(app.GetEnabled(k.d, 2));
    EXPECT_EQ(app.Element(k.d, 2)->SelIndex, 4);
    EXPECT_EQ(app.Element(k.d, 2)->TopIndex, 1);  // a label keeps its own
    EXPECT_TRUE(app.GetEnabled(k.d, 3));
    EXPECT_NE(folder.Read("proto3.txt").find("element 1, record"), std::string::npos);
}

TEST(StateFile, PresetPageLeavesOtherPages) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    const Kinds k = BuildDialog(app);
    // The check box goes to page 2 and the button to page 3, so that loading page 2 must separate
    // them.
    app.SelectTab(k.d, k.check, 2);
    app.SelectTab(k.d, k.button, 3);
    const std::string file = folder.File("di_1_def.dco");
    app.SetChecked(k.d, k.check, true);
    app.SetEnabled(k.d, k.button, false);
    app.WriteDialogFile(k.d, file);
    // Both states are turned back after writing. Loading page 2 brings back the check mark but
    // must leave the button enabled, though the file has it disabled. Other tests pass 0 and load
    // without regard to the page.
    app.SetChecked(k.d, k.check, false);
    app.SetEnabled(k.d, k.button, true);
    app.LoadDialogFile(k.d, file, 2);
    EXPECT_TRUE(app.GetChecked(k.d, k.check));
    EXPECT_TRUE(app.GetEnabled(k.d, k.button));
}

TEST(StateFile, OptionFilesFallBackToTheProgramFolder) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    const Kinds k = BuildDialog(app);
    // Saving and loading options take no dialog argument; they work on the one named here.
    app.input.toolsDialog = k.d;
    app.SetChecked(k.d, k.check, true);
    app.SaveOptions();
    EXPECT_TRUE(plat::FileExists(folder.File("qlxopt.dco")));
    EXPECT_FALSE(plat::FileExists(folder.File("data/quellux/qlxopt.dco")));
    plat::MakeDirectories(folder.File("data/quellux"));
    // With the folder and even an empty file in place, the next save goes there instead of to the
    // program folder.
    WriteFile(folder.File("data/quellux/qlxopt.dco"), "");
    app.SaveOptions();
    // Cleared after saving, so the check mark found at the end must have been loaded.
    app.SetChecked(k.d, k.check, false);
    EXPECT_NE(ReadFile(folder.File("data/quellux/qlxopt.dco")).find("Ton|1|"), std::string::npos);
    app.LoadOptions();
    EXPECT_TRUE(app.GetChecked(k.d, k.check));
}

TEST(StateFile, DialogRecordKeepsKeysAndCallbacksLive) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    const Kinds k = BuildDialog(app);
    int drawn = 0;
    // The lambda counts into a local variable by reference, which is valid because drawn outlives
    // the application's use of it here.
    app.Element(k.d, k.owner)->drawCallback = [&](int, int) { ++drawn; };
    app.SetElementText(k.d, k.key, 0, "geheim");
    app.SetChecked(k.d, k.check, true);
    const std::string file = folder.File("save/test._4");
    ASSERT_TRUE(app.SaveDialogRecord(k.d, file));
    const std::string bytes = ReadFile(file);
    // A record has a fixed size whatever the dialog contains, which is how a short file can be
    // told apart.
    EXPECT_EQ(bytes.size(), kDialogRecordSize);
    EXPECT_EQ(bytes.find("geheim"), std::string::npos);
    app.SetChecked(k.d, k.check, false);
    // The key is changed after saving. "neu" must still stand after loading, neither blanked nor
    // set back to the saved text.
    app.SetElementText(k.d, k.key, 0, "neu");
    ASSERT_TRUE(app.LoadDialogRecord(k.d, file));
    EXPECT_TRUE(app.GetChecked(k.d, k.check));
    EXPECT_EQ(app.GetElementText(k.d, k.key), "neu");
    EXPECT_TRUE(app.Element(k.d, k.key)->secret);
    // Asserted before the call below, because an empty callback could not be called.
    ASSERT_TRUE(app.Element(k.d, k.owner)->drawCallback);
    app.Element(k.d, k.owner)->drawCallback(k.d, k.owner);
    EXPECT_EQ(drawn, 1);
    // A short file is refused and changes nothing.
    WriteFile(file, bytes.substr(0, 1000));
    EXPECT_FALSE(app.LoadDialogRecord(k.d, file));
    EXPECT_TRUE(app.GetChecked(k.d, k.check));
}

TEST(StateFile, ChangedSettingSurvivesARestart) {
    TempProgramFolder folder;
    // Declared outside the block because the second application is checked against the same
    // numbers.
    int d = 0, check = 0;
    {
        Tglapp form(false);
        const Kinds k = BuildDialog(form, "Optionen");
        d = k.d;
        check = k.check;
        EXPECT_GE(d, form.FirstProgramDialog());
        form.viewportWidth = 807;
        form.viewportHeight = 607;
        const TQLXElement& E = *form.Element(d, check);
        // The dialog's corner is at 50, 50, and 5 further in lies inside the check box.
        const int x = 50 + E.x + 5, y = 50 + E.y + 5;
        form.OpenDialog(d);
        // Move, press and release go through the form's own handlers. No save is called here, so
        // the file expected below has to come from the click itself.
        form.MouseDispatch(x, y, 1, true, false, false);
        form.MouseDownHook(0, 0, x, y);
        form.MouseUpHook(0, 0, x, y);
        ASSERT_TRUE(form.GetChecked(d, check));
    }
    EXPECT_TRUE(plat::FileExists(folder.File("data/settings/di_" + std::to_string(d) + ".dco")));
    Tglapp form(false);
    const Kinds k = BuildDialog(form, "Optionen");
    // The file's name contains the dialog number, so the restarted program finds its states only
    // if the dialog gets the same number again.
    ASSERT_EQ(k.d, d);
    // Still unchecked after building, so the state seen after LoadDialogStates comes from the
    // file.
    EXPECT_FALSE(form.GetChecked(d, check));
    form.LoadDialogStates();
    EXPECT_TRUE(form.GetChecked(d, check));
}

}  // namespace
