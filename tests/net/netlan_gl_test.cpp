// The list of the tables a search found on the local network, as a player sees it after a scan,
// drawn offscreen in the real main form.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/qlxapp.h"
#include "net/netoptions.h"
#include "net/netz.h"
#include "shell/diagcreate.h"
#include "shell/netlandlg.h"
#include "shell/unit1.h"
#include "tests/looks/tablefixture.h"
#include "tests/net/dialogpicture.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"

namespace {

using namespace netpicture;

const Size kSizes[] = {{960, 720}, {800, 600}, {1280, 720}};

// Pictures for a person to look at, when ZZ_NETLAN_PICTURES names a folder.
const char* const kPictures = "ZZ_NETLAN_PICTURES";

// A table's game information text: eight option digits, eight seat triples, the game's name.
std::string InfoText(const std::string& name) {
    return "21111111" + std::string("220") + "320" + "120" + std::string(15, '0') + name;
}

class NetLanGL : public ::testing::TestWithParam<Size> {
protected:
    NetLanGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenShapedMainForm(app, s.w, s.h));
        cg.gameType = gtCanasta;
        cg.gs.optionsGameType = gtCanasta;
        cg.seatCount = 4;
    }
    void TearDown() override { cg.Reset(); }
    void Settle() { SettleFades(app, clock); }
    GLFrame Gui() { return RenderGuiFrame(app); }
    // The list filled with these lines and opened over the address dialog, as the search leaves it.
    GLFrame Found(const std::vector<std::string>& lines) {
        ShowLanGames(app, lines);
        Settle();
        return Gui();
    }
    Rect Box(int dialog, int e) const { return ElementBox(app, dialog, e); }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

// Each table found shows as its own line inside the list, clear of the others; every text of the
// dialog lies inside it and clear of the other elements, the buttons' captions inside the buttons.
TEST_P(NetLanGL, TheFoundTablesAndEveryTextStayInTheirPlaces) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.netGames;
    for (int k = 1; k <= app.dlg.count; ++k)
        if (k != app.dlg.firstPanel && k != app.dlg.overlayDialog)
            app.HideDialog(k);
    app.OpenDialog(s.netJoin);
    const std::vector<std::string> lines = {DescribeGameInfo(InfoText("Einundzwanzig Zeichen")),
                                            DescribeGameInfo(InfoText("Canasta bei Hanna")),
                                            DescribeGameInfo(InfoText("Wohnzimmer"))};
    ASSERT_EQ(lines[0].rfind("Einundzwanzig Zeic..", 0), 0u) << lines[0];
    Found(lines);  // the search runs in a program that has drawn frames already
    const GLFrame with = Found(lines);
    KeepPicture(with, kPictures, "netlan_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
    ASSERT_TRUE(app.Dialog(d)->visible);
    EXPECT_EQ(app.GetSelIndex(d, s.netGamesList), 1);

    const Rect list = Box(d, s.netGamesList);
    std::vector<Rect> rows;
    for (size_t k = 0; k < lines.size(); ++k) {
        std::vector<std::string> blank = lines;
        blank[k] = "";
        const Rect ink = DiffBox(with, Found(blank));
        SCOPED_TRACE(lines[k] + " " + Describe(ink));
        ASSERT_FALSE(ink.Empty()) << "the line shows";
        EXPECT_TRUE(ink.Inside(list, 1)) << "inside the list " << Describe(list);
        for (const Rect& other : rows)
            EXPECT_FALSE(ink.Overlaps(other)) << "over another line " << Describe(other);
        rows.push_back(ink);
    }
    Found(lines);

    const TQLXDialog& D = *app.Dialog(d);
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    const Rect dialog{D.x * sx, D.y * sy, (D.x + D.width) * sx, (D.y + D.height) * sy};
    std::vector<std::string> checked;
    for (int e = 1; e <= D.elementCount; ++e) {
        const TQLXElement& el = D.El(e);
        const std::string text = app.GetElementText(d, e);
        if (!el.visible || text.empty() || !(el.kind == ekButton || el.kind == ekLabel))
            continue;
        app.SetElementText(d, e, 0, "");
        const GLFrame without = Gui();
        app.SetElementText(d, e, 0, text);
        const Rect ink = DiffBox(with, without);
        SCOPED_TRACE(text + " " + Describe(ink));
        ASSERT_FALSE(ink.Empty()) << "the text shows";
        checked.push_back(text);
        EXPECT_TRUE(ink.Inside(dialog, 0)) << "inside the dialog " << Describe(dialog);
        if (el.kind == ekButton) {
            EXPECT_TRUE(ink.Inside(Box(d, e), 1)) << "inside its button " << Describe(Box(d, e));
        }
        for (int o = 1; o <= D.elementCount; ++o) {
            const TQLXElement& other = D.El(o);
            if (o != e && other.visible && (other.kind == ekButton || o == s.netGamesList)) {
                EXPECT_FALSE(ink.Overlaps(Box(d, o))) << "over " << app.GetElementText(d, o) << " "
                                                      << Describe(Box(d, o));
            }
        }
    }
    EXPECT_NE(std::find(checked.begin(), checked.end(), "!Teilnehmen"), checked.end());
    EXPECT_NE(std::find(checked.begin(), checked.end(), "!Abbruch"), checked.end());
    EXPECT_GE(checked.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NetLanGL, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
