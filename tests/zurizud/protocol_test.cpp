// The protocol log of a Zurizud hand: the flow's traces (history dumps, automatic lays, the computer
// player's steps) are written only with the developer switch on; a clean hand adds no line.
#include <fstream>
#include <string>
#include <vector>

#include "core/randommove.h"
#include "tests/zurizud/flowtest.h"

namespace {

class ProtocolTest : public FlowTest {
protected:
    std::vector<std::string> ProtocolLines() const {
        std::ifstream in(app.protocolFile);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }
    // A hand of three seats, every move the random computer move, up to its result; answers the
    // lines the hand added to the protocol.
    std::vector<std::string> PlayHand() {
        const size_t before = ProtocolLines().size();
        // Two shuffled card sets (the random source is seeded by the fixture), as the table deals.
        cg.gs.can.settings.cardSets = 2;
        SeatCount = 3;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtCanasta, 0, false);
        cg.gs.computerOff = 1;
        CanastaBuildDeck();
        cg.StartGame();
        bool ended = false;
        for (int n = 0; n < 40000 && !ended; ++n) {
            if (MenuButtonMode == 2) {
                ended = true;
            } else if (cg.gs.promptState == psAwaiting && FlightsInProgress == 0) {
                RandomAIMove(false);
                Frame();
            } else {
                Frame();
            }
        }
        EXPECT_TRUE(ended) << "the hand did not reach its result";
        EXPECT_GT(cg.gs.can.flow.turnCounter, 6) << "the hand ended before it was played";
        std::vector<std::string> lines = ProtocolLines();
        return std::vector<std::string>(lines.begin() + static_cast<long>(std::min(before, lines.size())),
                                        lines.end());
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    }
};

TEST_F(ProtocolTest, AHandWritesNoFlowTracesWithoutTheDeveloperSwitch) {
    ASSERT_EQ(app.input.developerMode, 0);
    const std::vector<std::string> lines = PlayHand();
    EXPECT_TRUE(lines.empty()) << Joined(lines);
}

TEST_F(ProtocolTest, TheDeveloperSwitchWritesTheFlowsTraces) {
    app.input.developerMode = 1;
    const std::vector<std::string> lines = PlayHand();
    EXPECT_GT(lines.size(), 20u) << Joined(lines);
    EXPECT_NE(Joined(lines).find("caAddHistory"), std::string::npos) << Joined(lines);
}

}  // namespace
