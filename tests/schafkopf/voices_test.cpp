// Schafkopf's spoken lines go through the sound the shell connects, and every line the game says
// (the bidding's and the Kontra phase's lines, every game name with each suit of every deck style,
// and with "-Tout" where Tout can be announced) is recorded in every voice.
#include <gtest/gtest.h>

#include <string>

#include "core/cardnames.h"
#include "core/soundcontainer.h"
#include "games/trick/schafkopf.h"
#include "tests/shell/matchfixture.h"
#include "tests/sound/soundfiles.h"

namespace {

int gStyle = 1;

class Voices : private soundtest::DummyAudioDriver, public MatchDriver {
protected:
    Voices() : MatchDriver(kCollectionEdition) {}
};

TEST_F(Voices, EveryLineAndGameNameIsRecordedInEveryVoice) {
    app.Raise(evStartup, evStartup);
    ASSERT_NE(SoundContainer(), nullptr);
    ASSERT_TRUE(SchafkopfServices().PlayVoice) << "the shell connects Schafkopf's voice";
    cg.gameType = gtSchafkopf;
    for (int seat = 1; seat <= 6; ++seat) {
        cg.voices[seat] = 0;  // the seat's own voice
        for (int line = 0; line < skvLines; ++line) {
            schafkopfsay(line, seat);
        }
        for (int style = 1; style <= 3; ++style) {
            gStyle = style;
            DeckStyleHook = [] { return gStyle; };
            for (int type = skgSie; type <= skgRamsch; ++type)
                for (int suit = 1; suit <= 4; ++suit)
                    // Tout is announced for the solos with a suit or without: Farbsolo to Farbgeier.
                    for (int tout = 0; tout <= (type >= skgFarbsolo && type <= skgFarbgeier ? 1 : 0); ++tout) {
                        SchafkopfGameChoice g;
                        g.type = static_cast<uint8_t>(type);
                        g.suit = static_cast<uint8_t>(suit);
                        g.tout = static_cast<uint8_t>(tout);
                        schafkopfsaygame(g, seat);
                    }
        }
        DeckStyleHook = nullptr;
        SoundContainer()->queue.clear();
    }
    const std::string log = folder.Read("proto3.txt");
    const size_t missing = log.find("missing recording");
    EXPECT_EQ(missing, std::string::npos) << log.substr(missing == std::string::npos ? 0 : missing, 200);
}

}  // namespace
