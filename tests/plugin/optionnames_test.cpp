// The games read their options dialogs by the names the shell gives the controls as it builds them,
// not by the controls' captions: every name stands once in its game for a control of the game's
// dialogs, and a game reads a control whatever its caption says at the time.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/gamedialogs.h"
#include "games/casino/blackjack.h"
#include "games/family/hearts.h"
#include "games/family/maumau.h"
#include "games/trick/jass.h"
#include "games/trick/schafkopf.h"
#include "tests/shell/shellfixture.h"

namespace {

class OptionNames : public ShellDialogsTest {
protected:
    OptionNames() { Reset(); }
    ~OptionNames() override { Reset(); }
    static void Reset() {
        MauMauSt() = TMauMauState();
        HeartsSt() = THeartsState();
        JassSt() = JassState();
        SchafkopfSt() = SchafkopfState();
        BlackjackSt() = TBlackjackState();
    }
    // The dialogs a game's controls may stand in: its options dialog and Skat's sub-dialogs.
    bool InGamesDialogs(const TGameDialogIds& ids, int element) {
        if (app.Element(ids.optionsDialog, element))
            return true;
        for (int k = 1; k <= 3; ++k)
            if (ids.subDialogs[k] > 0 && app.Element(ids.subDialogs[k], element))
                return true;
        return false;
    }
};

TEST_F(OptionNames, EachNameStandsOnceForAControlOfTheGamesDialogs) {
    for (int type = 0; type < kGameTypes; ++type) {
        SCOPED_TRACE("game type " + std::to_string(type));
        const TGameDialogIds& ids = GameDialogs(type);
        ASSERT_GT(ids.optionsDialog, 0);
        std::set<std::string> names;
        for (const auto& [name, element] : ids.controls) {
            EXPECT_TRUE(names.insert(name).second) << name << " named twice";
            EXPECT_GT(element, 0) << name;
            EXPECT_TRUE(InGamesDialogs(ids, element)) << name;
            EXPECT_EQ(ids.Control(name), element) << name;
        }
    }
    EXPECT_EQ(GameDialogs(gtJass).Control("no such control"), 0);
}

// Each row ticks a box through its name, writes another caption over it (Mau-Mau's jack box
// names the wish card, Texas Hold'em's abbreviation box the terms' language) and reads the game's
// options: the game still finds the box and plays by it, and unticked reads it off again.
TEST_F(OptionNames, AGameReadsItsBoxWhateverItsCaption) {
    struct Row {
        int type;
        const char* name;
        std::function<void()> read;
        std::function<int()> value;
    } rows[] = {
        {gtMauMau, "jackOnJack", [] { maumau::ReadOptions(); }, [] { return int(MauMauSt().bubeaufbube); }},
        {gtHearts, "shootTheMoon", [] { hearts::ReadOptions(); }, [] { return int(HeartsSt().sonneoption); }},
        {gtJass, "weis", [] { JassReadOptions(); }, [] { return int(JassSt().options.weis); }},
        {gtSchafkopf, "bettel", [] { schafkopfreadoptions(); }, [] { return int(SchafkopfSt().options.bettel); }},
        {gtBlackjack, "doubling",
         [] {
             BlackjackSt().variant = 0;
             blackjack::ReadOptions();
         },
         [] { return int(BlackjackSt().opt.doubling); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const TGameDialogIds& ids = GameDialogs(r.type);
        const int d = ids.optionsDialog, box = ids.Control(r.name);
        ASSERT_GT(box, 0);
        app.SetElementText(d, box, 0, "another caption");
        for (const bool ticked : {true, false, true}) {
            app.SetChecked(d, box, ticked);
            r.read();
            EXPECT_EQ(r.value(), ticked ? 1 : 0) << ticked;
        }
    }
}

}  // namespace
