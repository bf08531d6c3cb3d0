// Every lesson text of every game, in German and English, fits the tutorial panel: broken into lines
// as the panel's label breaks it, at the type size a lesson shows it, it has no more lines than the
// game's line limit and than the panel holds above its buttons, and no line runs past the panel's
// right edge as the line is drawn. Lessons that later games add are checked here as they arrive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/cardnames.h"
#include "core/controller.h"
#include "core/tutorial.h"
#include "framework/qlxfonts.h"
#include "framework/qlxgui.h"
#include "shell/names.h"
#include "tests/help/helpfiles.h"
#include "tests/help/panelroom.h"
#include "tests/shell/shellfixture.h"

namespace {

class LessonTextFit : public ShellDialogsTest {
protected:
    // The labels' font with its delivered glyph widths, as the display loads it.
    LessonTextFit() : fonts(QLXFonts()) {
        std::string error;
        int16_t widths[6][256];
        EXPECT_TRUE(DecodeFontWidths(ReadFile(RepoDataFolder() + "/quellux/f.cwi"), widths, error)) << error;
        std::copy(&widths[0][0], &widths[0][0] + 6 * 256, &QLXFonts().FontWidths[0][0]);
        std::copy(&widths[1][0], &widths[1][0] + 256, &QLXFonts().FontWidths[2][0]);
        QLXFonts().CurrentFont = 2;
    }
    ~LessonTextFit() override {
        QLXFonts() = fonts;
        TutorialServices() = TTutorialServices();
        cg.Reset();
    }
    const TQLXFontTables fonts;
    // The seats' names a lesson text may name: the widest name an opponent can draw in the game,
    // and the names a lesson gives its seats itself.
    void NameSeats(int type) {
        FillOpponentNames(type);
        std::string widest;
        for (const std::string& name : OpponentNames().names)
            if (app.TextWidth(name) > app.TextWidth(widest))
                widest = name;
        for (int seat = 1; seat <= kMaxSeats; ++seat)
            cg.seatNames[seat] = widest;
        cg.gameType = static_cast<uint8_t>(type);
        cg.gs.tutorial = 1;
        TutorialSetPlayerNames();
    }
};

TEST_F(LessonTextFit, EveryLessonTextFitsThePanelAtFullSize) {
    const TPanelRoom room = TutorialPanelRoom(app);
    ASSERT_GE(room.rows, 3);
    // The panel's text label at the size a lesson shows its text.
    const TShellDialogs& s = ShellDialogs();
    const TQLXDialog& panel = *app.Dialog(s.tutorialPanel);
    TQLXElement label = *app.Element(s.tutorialPanel, s.tutorialText);
    label.textScale = room.scale;
    int files = 0, texts = 0;
    std::vector<std::string> faults;
    for (const std::string folder : {"", "en/"}) {
        for (const auto& entry : std::filesystem::directory_iterator(RepoDataFolder() + "/help/" + folder)) {
            const std::string file = entry.path().filename().string();
            const int type = LessonFileGame(file);
            if (type < 0)
                continue;
            ++files;
            std::string fault;
            ASSERT_TRUE(TutorialParseLessons(ReadFile(entry.path().string()), fault)) << folder << file << fault;
            std::vector<tTutAbschnitt> sections;
            for (int i = 0; i < Tutorial().count; ++i)
                sections.push_back(Tutorial().sections[i]);
            NameSeats(type);
            const int rows = std::min(TutorialTextLines(type), room.rows);
            for (size_t i = 0; i < sections.size(); ++i) {
                if (sections[i].kind != 2)
                    continue;
                ++texts;
                Tutorial().current = static_cast<int>(i);
                const std::string shown = TextColorCode(2) + TutorialExpandText(app.filtertext(sections[i].text));
                const std::vector<std::string> lines = app.LabelLines(panel, label, shown);
                const std::string where = folder + file + " section " + std::to_string(i) + " \"" +
                                          sections[i].text.substr(0, 40) + "...\": ";
                if (static_cast<int>(lines.size()) > rows)
                    faults.push_back(where + std::to_string(lines.size()) + " lines, room for " + std::to_string(rows));
                for (const std::string& line : lines)
                    if (room.left + app.LineWidth(line, room.scale) > room.right)
                        faults.push_back(where + "a line runs past the panel: \"" + line + "\"");
            }
        }
    }
    EXPECT_GE(files, 6);
    EXPECT_GE(texts, 60);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
