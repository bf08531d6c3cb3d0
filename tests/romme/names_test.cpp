// The names the result list's column headers and the round messages give the seats: a seat whose
// player gave no name is still named, as its plate at the table names it.
#include <gtest/gtest.h>

#include <string>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "games/canasta/romme.h"
#include "tests/romme/rommetest.h"

namespace {

class RommeNames : public RommeTest {};

TEST_F(RommeNames, EverySeatHasAHeaderNameWhetherNamedOrNot) {
    cg.gameType = gtRomme;
    struct Case {
        const char* given;
        std::string expected;
    };
    const std::string fallback = ctlui::Fragment("f_dialog_spieler") + "1";
    const Case cases[] = {{"", fallback}, {"Erika", "Erika"}};
    for (const Case& c : cases) {
        cg.seatNames[1] = c.given;
        EXPECT_EQ(cg.PlayerNameFit(1, false, "", false, 0), c.expected) << "given '" << c.given << "'";
        EXPECT_FALSE(cg.PlayerName(1).empty());
    }
}

}  // namespace
