// The acting host takes from a remote seat only an answer that the seat's open question offers:
// Skat on the real card table, the move of a guest's seat arriving through the network hooks.
#include <optional>
#include <set>
#include <vector>

#include "core/ctlservices.h"
#include "tests/skat/skattable.h"

namespace {

class RemoteAnswers : public SkatTable {
protected:
    void SetUp() override {
        StartMatch(Options());
        TNetGameHooks& net = CtlServices().net;
        net.IsNetGameActive = [] { return true; };
        net.IsActingHost = [] { return true; };
        net.HasQueuedInput = [this] { return pending.has_value(); };
        net.PopQueuedInput = [this](TNetMoveInput& in) {
            if (!pending)
                return false;
            in = *pending;
            pending.reset();
            return true;
        };
        net.RelayAcceptedInput = [this] { ++relayed; };
        // Seat 2, on turn with the first bidding question, is a guest's.
        cg.SetSeatKind(2, skRemote);
    }
    void TearDown() override {
        CtlServices().net = TNetGameHooks();
        MenuButtonMode = 0;
    }
    // The guest's answer arrives; true when the host took it (applied and relayed).
    bool Arrives(int code) {
        TNetMoveInput in;
        in.code = static_cast<uint8_t>(MoveKindToNetCode(mkAnswer));
        in.b = code;
        pending = in;
        const int moves = cg.gs.movesThisHand, before = relayed;
        cg.AITurn();
        const bool taken = relayed > before;
        EXPECT_EQ(cg.gs.movesThisHand > moves, taken) << code;
        EXPECT_FALSE(pending.has_value()) << code;
        return taken;
    }
    std::optional<TNetMoveInput> pending;
    int relayed = 0;
};

// For each question the seat can be asked: the answers it offers are taken, every other code of
// -2..131 is refused (Skat's "Einpassen", 52, among them wherever it is not asked).
TEST_F(RemoteAnswers, OnlyTheAnswersTheQuestionOffersAreTaken) {
    struct Row {
        int question;
        std::set<int> offered;
    };
    const Row rows[] = {
        {kSkatAskBid, {kSkatBid, kSkatPass}},
        {kSkatAskHold, {kSkatHold, kSkatPass}},
        {kSkatAskSkat, {kSkatTake, kSkatHandGame}},
        {kSkatAskGame, {kSkatNoGame, 1, 2, 3, 4, sgGrand, sgNull}},
        {kSkatAskKontra, {1, -1}},
        {kSkatAskRestart, {kSkatRestart}},
        {kSkatAskDiscardDone, {kSkatDone}},
        {kSkatAskDiscard, {}},
        {kSkatAskCard, {}},
        {37, {37}},
    };
    cg.gs.akspieler = 2;
    for (const Row& row : rows) {
        for (int code = -2; code <= 131; ++code) {
            cg.ShowPrompt(row.question);
            // The game's own step waits meanwhile: the question stays as it was asked.
            MenuButtonMode = 2;
            EXPECT_EQ(Arrives(code), row.offered.count(code) == 1) << "question " << row.question << " code " << code;
            MenuButtonMode = 0;
        }
    }
}

// "Einpassen" at the guest's first bidding question restarts nothing: the deal, the question and
// the seat on turn stay; the guest's pass is then taken and the bidding goes on.
TEST_F(RemoteAnswers, AForgedEinpassenAtTheFirstBiddingQuestionChangesNothing) {
    ASSERT_EQ(first, kSkatAskBid);
    ASSERT_EQ(cg.gs.akspieler, 2);
    auto cards = [] {
        std::vector<TKarte> v;
        for (int i = 1; i <= TablePile(2).anzahl; ++i)
            v.push_back(TablePile(2).slot(i).karte);
        return v;
    };
    const std::vector<TKarte> hand = cards();
    const int round = cg.gs.roundCounter;
    EXPECT_FALSE(Arrives(kSkatRestart));
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(cg.gs.promptState, psAwaiting);
    EXPECT_EQ(cg.gs.prompt.code, kSkatAskBid);
    EXPECT_EQ(cg.gs.akspieler, 2);
    EXPECT_EQ(cg.gs.roundCounter, round);
    EXPECT_EQ(SkatSt().state, 6);
    EXPECT_EQ(cards(), hand);
    EXPECT_TRUE(Arrives(kSkatPass));
    EXPECT_EQ(RunToPrompt(), kSkatAskBid);
    EXPECT_NE(cg.gs.akspieler, 2);
    EXPECT_EQ(relayed, 1);
}

}  // namespace
