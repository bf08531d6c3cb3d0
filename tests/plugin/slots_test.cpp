// The games' slots as the registration fills them: registering every game a second time installs
// the same entries (none wraps the one before it, so their cost stays that of one layer), clearing
// the slots leaves nothing of any game behind, not even what the games keep beside their slots,
// and a computer-only Blackjack match plays the same after one registration of every game and
// after two.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/icardai.h"
#include "core/k12.h"
#include "core/prompt.h"
#include "core/results.h"
#include "core/tutorial.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta.h"
#include "games/casino/blackjack.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/casino/poker_eval.h"
#include "games/games.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablerun.h"

namespace {

// Which entries of a hook record are set, each with its field's name.
template <class Hooks>
using TEntryList = std::vector<std::pair<const char*, std::function<bool(const Hooks&)>>>;

// Walks the list in its own order and collects the names of the fields that are set, so two
// results from the same list can be compared with ==. A field that no list names stays unseen, so
// a new hook has to be added to its list by hand.
template <class Hooks>
std::vector<std::string> SetEntries(const Hooks& h, const TEntryList<Hooks>& entries) {
    std::vector<std::string> set;
    for (const auto& [name, isSet] : entries)
        if (isSet(h))
            set.push_back(name);
    return set;
}

// Ties a field's name to a test of whether that field is set. The pair keeps the bare pointer to
// the name, so the name must outlive the list, as the string literals passed here do.
template <class Hooks, class Field>
std::pair<const char*, std::function<bool(const Hooks&)>> Entry(const char* name, Field Hooks::*field) {
    // The pointer to the member is captured by value and applied to whichever record is asked
    // about later. The explicit cast also takes types that turn into bool only on request, such as
    // std::function.
    return {name, [field](const Hooks& h) { return static_cast<bool>(h.*field); }};
}

// An entry of the table layout's record inside the table hooks.
template <class Field>
std::pair<const char*, std::function<bool(const TTableHooks&)>> LayoutEntry(const char* name,
                                                                            Field TTableLayout::*field) {
    // A pointer to a TTableLayout member can't be applied to TTableHooks itself, so the test goes
    // through h.Layout first. The result has the same type as Entry's, and both kinds can stand in
    // one list.
    return {name, [field](const TTableHooks& h) { return static_cast<bool>(h.Layout.*field); }};
}

// The static list is built on the first call and handed out by reference after that. SetEntries
// reads it once for each game type.
const TEntryList<TGameEntries>& GameEntryList() {
    static const TEntryList<TGameEntries> list = {
        Entry("Prepare", &TGameEntries::Prepare),       Entry("NewGame", &TGameEntries::NewGame),
        Entry("BuildDeck", &TGameEntries::BuildDeck),     Entry("FrameStep", &TGameEntries::FrameStep),
        Entry("AIMove", &TGameEntries::AIMove),        Entry("OnMove", &TGameEntries::OnMove),
        Entry("HighscoreEntry", &TGameEntries::HighscoreEntry), Entry("BuildPrompt", &TGameEntries::BuildPrompt),
        Entry("MatchStartTotal", &TGameEntries::MatchStartTotal), Entry("ResultText", &TGameEntries::ResultText),
        Entry("IsMatchOver", &TGameEntries::IsMatchOver),   Entry("MatchInfoText", &TGameEntries::MatchInfoText),
        Entry("ScoreTable", &TGameEntries::ScoreTable),    Entry("SaveRecord", &TGameEntries::SaveRecord),
        Entry("LoadRecord", &TGameEntries::LoadRecord),    Entry("CheckSave", &TGameEntries::CheckSave),
        Entry("IsTrump", &TGameEntries::IsTrump),       Entry("PlaceTableIcons", &TGameEntries::PlaceTableIcons),
        Entry("HumanEliminated", &TGameEntries::HumanEliminated), Entry("SpeedFactor", &TGameEntries::SpeedFactor),
        Entry("CaseMemoryWants", &TGameEntries::CaseMemoryWants), Entry("RecordSituation", &TGameEntries::RecordSituation),
        Entry("GermanTerms", &TGameEntries::GermanTerms),   Entry("SeatOut", &TGameEntries::SeatOut),
        Entry("BetAnswerEnabled", &TGameEntries::BetAnswerEnabled),
        Entry("UpdateStakeControls", &TGameEntries::UpdateStakeControls),
        Entry("DealerSeat", &TGameEntries::DealerSeat),    Entry("DealerCardFaceUp", &TGameEntries::DealerCardFaceUp),
        Entry("ClearPenalty", &TGameEntries::ClearPenalty),  Entry("UpdateSelection", &TGameEntries::UpdateSelection),
    };
    return list;
}

// Table hooks and the layout entries nested in them share this list, so one "table" line per game
// type covers both.
const TEntryList<TTableHooks>& TableHookList() {
    static const TEntryList<TTableHooks> list = {
        Entry("HandFaceUp", &TTableHooks::HandFaceUp),     Entry("MoveAllowed", &TTableHooks::MoveAllowed),
        Entry("CardSelectable", &TTableHooks::CardSelectable), Entry("AllCardsClickable", &TTableHooks::AllCardsClickable),
        Entry("TableLayout", &TTableHooks::TableLayout),    Entry("SeatLayout", &TTableHooks::SeatLayout),
        Entry("TrickPlacement", &TTableHooks::TrickPlacement), Entry("CardFaceUp", &TTableHooks::CardFaceUp),
        Entry("SeatSide", &TTableHooks::SeatSide),       Entry("SeatToAct", &TTableHooks::SeatToAct),
        Entry("SpecialRole", &TTableHooks::SpecialRole),    Entry("TrickPointsText", &TTableHooks::TrickPointsText),
        Entry("CardShownOpen", &TTableHooks::CardShownOpen), Entry("HandShare", &TTableHooks::HandShare),
        Entry("DrawingFromOtherHand", &TTableHooks::DrawingFromOtherHand), Entry("SeatState", &TTableHooks::SeatState),
        Entry("WinningCardLift", &TTableHooks::WinningCardLift), Entry("HiddenMiddleCard", &TTableHooks::HiddenMiddleCard),
        Entry("PassingAcross", &TTableHooks::PassingAcross), Entry("PlayedCard", &TTableHooks::PlayedCard),
        Entry("TakenDiscard", &TTableHooks::TakenDiscard),  Entry("CardSeen", &TTableHooks::CardSeen),
        Entry("HintShown", &TTableHooks::HintShown),     Entry("MarriageHint", &TTableHooks::MarriageHint),
        Entry("LayOnRule", &TTableHooks::LayOnRule),
        LayoutEntry("MiddlePlace", &TTableLayout::MiddlePlace), LayoutEntry("PlayPilePlace", &TTableLayout::PlayPilePlace),
        LayoutEntry("StockCardStep", &TTableLayout::StockCardStep), LayoutEntry("StockPlace", &TTableLayout::StockPlace),
        LayoutEntry("SeatArcPlace", &TTableLayout::SeatArcPlace), LayoutEntry("StockTouch", &TTableLayout::StockTouch),
        LayoutEntry("LayoutFinish", &TTableLayout::LayoutFinish),
        LayoutEntry("SeatPlateAnchor", &TTableLayout::SeatPlateAnchor),
        LayoutEntry("SeatPlateTouch", &TTableLayout::SeatPlateTouch),
        LayoutEntry("PileCardPlace", &TTableLayout::PileCardPlace),
        LayoutEntry("TrickCardTouch", &TTableLayout::TrickCardTouch),
    };
    return list;
}

// The order of the rows decides the order of the names in the "results" line. Moving a row changes
// both sides of a comparison alike and does no harm.
const TEntryList<TResultHooks>& ResultHookList() {
    static const TEntryList<TResultHooks> list = {
        Entry("RankEliminated", &TResultHooks::RankEliminated),  Entry("PlayersLeft", &TResultHooks::PlayersLeft),
        Entry("LowestAILevel", &TResultHooks::LowestAILevel),   Entry("ChipStackTotal", &TResultHooks::ChipStackTotal),
        Entry("EliminationPlace", &TResultHooks::EliminationPlace), Entry("EliminationRound", &TResultHooks::EliminationRound),
        Entry("SeatActive", &TResultHooks::SeatActive),      Entry("SeatInGame", &TResultHooks::SeatInGame),
        Entry("MinStake", &TResultHooks::MinStake),        Entry("BlindsInterval", &TResultHooks::BlindsInterval),
        Entry("RoundsLimit", &TResultHooks::RoundsLimit),     Entry("DealerBroke", &TResultHooks::DealerBroke),
        Entry("LogAppend", &TResultHooks::LogAppend),       Entry("CountingVariant", &TResultHooks::CountingVariant),
        Entry("Applause", &TResultHooks::Applause),        Entry("MoneyOption", &TResultHooks::MoneyOption),
        Entry("RateCode", &TResultHooks::RateCode),        Entry("CentsPerPoint", &TResultHooks::CentsPerPoint),
        Entry("LossMarks", &TResultHooks::LossMarks),       Entry("TargetScore", &TResultHooks::TargetScore),
        Entry("BonusPoints", &TResultHooks::BonusPoints),     Entry("BonusText", &TResultHooks::BonusText),
        Entry("PassDevice", &TResultHooks::PassDevice),      Entry("RandomDraw", &TResultHooks::RandomDraw),
        Entry("FirstSeatToDraw", &TResultHooks::FirstSeatToDraw), Entry("TimeoutCount", &TResultHooks::TimeoutCount),
        Entry("TimeoutFlag", &TResultHooks::TimeoutFlag),     Entry("PrepareTurn", &TResultHooks::PrepareTurn),
        Entry("AIMove", &TResultHooks::AIMove),
    };
    return list;
}

// What the games install beside their slots: the meld container's questions, the chip table's
// hooks and the Blackjack flow's services.
const TEntryList<TK12Hooks>& MeldHookList() {
    static const TEntryList<TK12Hooks> list = {
        Entry("ismeldung", &TK12Hooks::ismeldung),
        Entry("isset", &TK12Hooks::isset),
        Entry("MeldLeavesDiscard", &TK12Hooks::MeldLeavesDiscard),
        Entry("LayOnOthersAllowed", &TK12Hooks::LayOnOthersAllowed),
        Entry("JokerJoinsAnyGroup", &TK12Hooks::JokerJoinsAnyGroup),
        Entry("KeptHandCards", &TK12Hooks::KeptHandCards),
        Entry("View", &TK12Hooks::View),
        Entry("ExchangeFlightTarget", &TK12Hooks::ExchangeFlightTarget),
    };
    return list;
}

// There is a single chip hook record for the whole program rather than one per game type, so
// AllSetEntries lists it once, outside its loop over the types.
const TEntryList<TChipGameHooks>& ChipHookList() {
    static const TEntryList<TChipGameHooks> list = {
        Entry("StartCredit", &TChipGameHooks::StartCredit),
        Entry("SeatActive", &TChipGameHooks::SeatActive),
        Entry("SeatDisplay", &TChipGameHooks::SeatDisplay),
        Entry("BlackjackChangeFlag", &TChipGameHooks::BlackjackChangeFlag),
        Entry("BlackjackSeatAngle", &TChipGameHooks::BlackjackSeatAngle),
        Entry("GameSpeed", &TChipGameHooks::GameSpeed),
        Entry("AnimationSpeed", &TChipGameHooks::AnimationSpeed),
        Entry("SeatChipLabelFade", &TChipGameHooks::SeatChipLabelFade),
        Entry("SeatNameLabelFade", &TChipGameHooks::SeatNameLabelFade),
        Entry("SeatHandFaceUp", &TChipGameHooks::SeatHandFaceUp),
        Entry("ViewFactor", &TChipGameHooks::ViewFactor),
        Entry("LabelDialogFade", &TChipGameHooks::LabelDialogFade),
        Entry("SeatName", &TChipGameHooks::SeatName),
    };
    return list;
}

const TEntryList<TBlackjackServices>& BlackjackServiceList() {
    static const TEntryList<TBlackjackServices> list = {
        Entry("UpdatePanel", &TBlackjackServices::UpdatePanel),
        Entry("TurnMarker", &TBlackjackServices::TurnMarker),
        Entry("LoadChipPictures", &TBlackjackServices::LoadChipPictures),
        Entry("TableDirection", &TBlackjackServices::TableDirection),
    };
    return list;
}

// These rows are kept per game type, like the entries, table and result hooks, and AllSetEntries
// reads them inside its loop over the types.
const TEntryList<TTutorialGameRows>& TutorialRowList() {
    static const TEntryList<TTutorialGameRows> list = {
        Entry("FixOptions", &TTutorialGameRows::FixOptions),
        Entry("AfterSnapshot", &TTutorialGameRows::AfterSnapshot),
        Entry("ResetLabels", &TTutorialGameRows::ResetLabels),
        Entry("AfterLessonLoad", &TTutorialGameRows::AfterLessonLoad),
        Entry("HandLayout", &TTutorialGameRows::HandLayout),
        Entry("PreferredSnapshot", &TTutorialGameRows::PreferredSnapshot),
        Entry("MoveMark", &TTutorialGameRows::MoveMark),
        Entry("MarkSeats", &TTutorialGameRows::MarkSeats),
        Entry("LessonEnded", &TTutorialGameRows::LessonEnded),
        Entry("layKeepsDeck", &TTutorialGameRows::layKeepsDeck),
    };
    return list;
}

const TEntryList<TMeldContainerHooks>& MeldContainerList() {
    static const TEntryList<TMeldContainerHooks> list = {
        Entry("AddGroup", &TMeldContainerHooks::AddGroup),
        Entry("legenanhand", &TMeldContainerHooks::legenanhand),
        Entry("StampLaidCards", &TMeldContainerHooks::StampLaidCards),
        Entry("GetGroupCards", &TMeldContainerHooks::GetGroupCards),
        Entry("CardPosition", &TMeldContainerHooks::CardPosition),
        Entry("LayState", &TMeldContainerHooks::LayState),
    };
    return list;
}

// What the games' registrations set in records the shell fills too: Zurizud's computer player's
// services, what Poker's table talk reads of its computer player, the chip games' money texts.
std::vector<std::string> SetSharedServices() {
    // Only these five fields are looked at, by name, instead of through a list of each whole
    // record: an entry the shell put into the same record would otherwise count as one a game left
    // behind.
    std::vector<std::string> set;
    auto check = [&set](const char* name, bool isSet) {
        if (isSet)
            set.push_back(name);
    };
    check("AIOnMove", static_cast<bool>(CanastaServices().AIOnMove));
    check("MaxMoveForSeat", static_cast<bool>(CanastaServices().MaxMoveForSeat));
    check("SeatSituation", static_cast<bool>(poker::PokerTalk().SeatSituation));
    check("SeatAILevel", static_cast<bool>(poker::PokerTalk().SeatAILevel));
    check("FormatChipAmount", static_cast<bool>(ResultServices().FormatChipAmount));
    return set;
}

// Every slot's set entries, one line per slot and record (with its computer-player factory), and
// what the games install beside their slots.
std::vector<std::string> AllSetEntries() {
    // The snapshot holds five lines for each game type and six for the records that exist once. It
    // tells a set entry from an empty one, not which function stands in it; the layout and match
    // tests compare what the entries do.
    std::vector<std::string> all;
    // Builds one line from a type, a record's name and the set entries. Type 3 with nothing set in
    // its table hooks gives "3 table:", and with one entry "3 table: SeatState". The colon
    // therefore ends a line only if no entry is set, which the test of ClearGameSlots relies on.
    auto add = [&all](int type, const char* record, const std::vector<std::string>& set) {
        std::string line = std::to_string(type) + " " + record + ":";
        for (const std::string& name : set)
            line += " " + name;
        all.push_back(line);
    };
    for (int type = 0; type < kGameTypes; ++type) {
        add(type, "entries", SetEntries(GameEntries(type), GameEntryList()));
        add(type, "table", SetEntries(TableHooks(type), TableHookList()));
        add(type, "results", SetEntries(GameResultHooks(type), ResultHookList()));
        add(type, "lessons", SetEntries(TutorialGameRows(type), TutorialRowList()));
        // The factory record is judged by its create entry alone, so its line ends in either
        // "create" or the bare colon.
        const bool factory = static_cast<bool>(CardAIFactory(type).create);
        add(type, "factory", factory ? std::vector<std::string>{"create"} : std::vector<std::string>{});
    }
    // The type -1 matches no game slot and marks the records that all games share.
    add(-1, "meld", SetEntries(K12Hooks(), MeldHookList()));
    add(-1, "chips", SetEntries(ChipGameHooks(), ChipHookList()));
    add(-1, "blackjack", SetEntries(BlackjackServices(), BlackjackServiceList()));
    add(-1, "meld groups", SetEntries(MeldContainer(), MeldContainerList()));
    add(-1, "services", SetSharedServices());
    // The poker name style hook is a single global and not a field of a record, so it is tested
    // directly and its line is made by hand.
    add(-1, "poker", PokerNameStyleHook ? std::vector<std::string>{"PokerNameStyleHook"} : std::vector<std::string>{});
    return all;
}

// Every figure the layout gives the table piles (the seats' and their shadows, the stock, the middle,
// the discard and the won-card piles) and the seats' name plates: anchors and card placements.
std::vector<float> LaidTable() {
    // Each pile record gives 78 figures: 6 for the anchor and, for each of 12 card slots, 3 for
    // the position and 3 for the rotation. Each seat in play adds 6 for its plate. Two results can
    // only be equal if they were taken with the same SeatCount.
    std::vector<float> figures;
    for (int n = -kMaxSeats; n <= 20; ++n) {
        // The records run from the negative numbers to the positive ones, and number 0 between
        // them is left out.
        if (n == 0)
            continue;
        const TSpieler& p = spi(n);
        figures.insert(figures.end(), p.anker, p.anker + 6);
        // Card slots count from 1. All twelve are read however many cards a pile holds, so a
        // placement written beyond the last card shows up in the comparison too.
        for (int i = 1; i <= 12; ++i) {
            const TCardSlot& s = p.slot(i);
            figures.insert(figures.end(), s.pos, s.pos + 3);
            figures.insert(figures.end(), s.rot, s.rot + 3);
        }
    }
    // The plates' anchors are not read from the pile records but asked for at this moment, so
    // LaidTable has to run while the layout and the SeatCount it belongs to still stand.
    for (int seat = 1; seat <= SeatCount; ++seat) {
        float plate[6];
        GetSeatAnchor(seat, plate);
        figures.insert(figures.end(), plate, plate + 6);
    }
    return figures;
}

// A plain function, so that it fits the function pointer PlayBlackjackMatch takes and can stand in
// for RegisterGames there.
void RegisterGamesTwice() {
    RegisterGames();
    RegisterGames();
}

// Hooks, piles and match state are global and outlive a single test. The fixture therefore resets
// them both before and after each test, and every test does its own registration.
class SlotsTest : public ::testing::Test {
protected:
    // The members at the end of the class are built before this body runs, so the program folder
    // and the application already exist when the language and the fragments are loaded.
    SlotsTest() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        ResetGameAndTableState();
    }
    // This body runs while the application and the folder still exist; the members go only
    // afterwards. What is reset here is global and would otherwise reach the next test in the same
    // process.
    ~SlotsTest() override {
        FreeChipQueue();
        ChipGameHooks() = TChipGameHooks();
        BlackjackServices() = TBlackjackServices();
        ResetGameAndTableState();
        // Pile records count from 1 up to and including kPileRecords, hence the <= in the loop.
        for (int p = 1; p <= kPileRecords; ++p)
            TablePile(p) = TSpieler();
        TablePileHook = nullptr;
        InstantFlights = false;
    }

    // A Blackjack match of three computer seats from a fixed seed, after `registerGames` filled the
    // slots: each round's scores, then each seat's chips, place and relative score at the end, and
    // the standings' figures the results table of the game gives.
    std::vector<int> PlayBlackjackMatch(void (*registerGames)()) {
        InstallChipGameAtFullSpeed(registerGames);
        // The seed is set after the slots are filled, so any random numbers used up during the
        // installation can't shift the cards. Both matches then draw from the same starting point.
        RandSeed(4242);
        TBlackjackState& st = BlackjackSt();
        // The whole state is replaced first and the options are written into the fresh one; the
        // other way round the assignment would wipe them.
        st = TBlackjackState();
        st.opt.minBet = BlackjackMinBetOption(1, false, 2);
        st.opt.maxBet = BlackjackMaxBetOption(3, false, 20);
        st.opt.startCapital = 200;
        st.opt.decks = 1;
        st.opt.roundsLimit = 6;
        SeatCount = 3;
        cg.gs.seventeenFourFlag = 0;
        // Seats 2 and 3 get the levels 2 and 3, so the computer players differ in their setup; the
        // level of seat 1 is left as it stands.
        for (int s = 2; s <= 3; ++s)
            cg.gs.setup[s].level = s;
        std::vector<int> figures;
        bool newMatch = true;
        // The match normally ends through matchOver, with the rounds limit set to 6 above. The
        // bound of 20 only stops a match that never ends, and the check after the loop then
        // reports it.
        for (int round = 0; round < 20 && !cg.gs.matchOver; ++round) {
            // The frame loop below runs until the mode is 2, and the round before left it at 2.
            // Setting it to 1 first keeps the next round from counting as finished.
            cg.SetMenuButtonMode(1);
            // The first round passes 0 and each later one 1, so the following rounds carry on the
            // match instead of starting a new one.
            cg.SelectGame(gtBlackjack, newMatch ? 0 : 1, false);
            cg.StartGame();
            // Seat 1 becomes a computer seat as well, so no round waits for a person's input. This
            // is repeated after each StartGame.
            for (int s = 1; s <= 3; ++s)
                cg.SetSeatKind(s, skComputer);
            newMatch = false;
            for (int frames = 0; MenuButtonMode != 2; ++frames) {
                // A round that hangs ends as a failed test instead of an endless loop. The figures
                // gathered so far are returned, and the caller has to ask HasFailure before it
                // uses them.
                if (frames > 60000) {
                    ADD_FAILURE() << "round " << round << " makes no progress";
                    return figures;
                }
                RunTableFrame(clock);
            }
            // The scores are read once the round is over, from the table row that belongs to the
            // current round counter, which gives three figures per round.
            for (int s = 1; s <= 3; ++s)
                figures.push_back(cg.gs.resultScores[cg.TableRow(cg.gs.roundCounter)][s]);
        }
        EXPECT_TRUE(cg.gs.matchOver);
        const TResultHooks& hooks = CurrentResultHooks();
        // The ASSERT macros return without a value and so can't be used in a method that returns a
        // vector. EXPECT together with the HasFailure check below does the same job and keeps the
        // empty hooks from being called.
        EXPECT_TRUE(hooks.ChipStackTotal && hooks.EliminationPlace && hooks.RoundsLimit && hooks.PlayersLeft);
        if (HasFailure())
            return figures;
        for (int s = 1; s <= 3; ++s) {
            // The chip total goes in twice, once from the chip table itself and once through the
            // game's hook, so a hook that altered the value on its way would show. With the place
            // and the relative score each seat adds four figures.
            figures.push_back(ChipStackTotal(s));
            figures.push_back(hooks.ChipStackTotal(s));
            figures.push_back(hooks.EliminationPlace(s));
            figures.push_back(cg.gs.relScores[s]);
        }
        // Two figures for the whole match follow the twelve of the seats. A match of six rounds
        // gives 6 * 3 + 12 + 2 = 32 figures.
        figures.push_back(hooks.RoundsLimit());
        figures.push_back(hooks.PlayersLeft());
        return figures;
    }

    // Members are built in this order and destroyed in reverse, so the folder is there before the
    // application and goes after it.
    TempProgramFolder folder{true};
    FakeClock clock;
    RecordingMessageSink sink;
    TQLXApplication app{false};
};

// Takes the snapshot after one registration, registers again and expects the same lines. An entry
// that only the second pass sets, or that it drops, changes a line.
TEST_F(SlotsTest, RegisteringEveryGameAgainInstallsTheSameEntries) {
    RegisterGames();
    const std::vector<std::string> once = AllSetEntries();
    // The games fill their slots: the chip games' standings entries and the score entries are there.
    EXPECT_TRUE(GameResultHooks(gtPoker).ChipStackTotal && GameResultHooks(gtBlackjack).ChipStackTotal);
    // Without these checks, two snapshots of empty slots would also be equal and the test would
    // pass with nothing registered.
    EXPECT_TRUE(GameResultHooks(gtSkat).MoneyOption && GameResultHooks(gtRomme).BonusPoints);
    EXPECT_TRUE(TableHooks(gtPoker).SeatState);
    // And what they keep beside the slots: the meld questions, a factory, the poker name style.
    EXPECT_TRUE(K12Hooks().ismeldung && K12Hooks().isset && CardAIFactory(gtHearts).create && PokerNameStyleHook);
    RegisterGames();
    EXPECT_EQ(AllSetEntries(), once);
}

// A registration never calls what an earlier one installed: with a tripwire in every entry the
// poker and blackjack registrations once built on top of one another, a thousand registrations
// later no entry reaches it, whichever game runs, and the chip totals are the stacks' own.
TEST_F(SlotsTest, AThousandRegistrationsLeaveOneLayer) {
    InstallChipGameAtFullSpeed(RegisterGames);
    // Each tripwire below raises this counter through the comma operator and then returns -1, a
    // value that the chip totals expected further down can't be mistaken for.
    int tripped = 0;
    // The tripwires go into the slots of all types, not just those of poker and Blackjack, so a
    // registration that picked up another slot's entry would be noticed too.
    for (int type = 0; type < kGameTypes; ++type) {
        TResultHooks& h = GameResultHooks(type);
        h.ChipStackTotal = [&tripped](int) { return ++tripped, -1; };
        h.EliminationPlace = [&tripped](int) { return ++tripped, -1; };
        h.EliminationRound = [&tripped](int) { return ++tripped, -1; };
        h.BlindsInterval = [&tripped] { return ++tripped, -1; };
        h.RoundsLimit = [&tripped] { return ++tripped, -1; };
    }
    TableHooks(gtPoker).SeatState = [&tripped](int) { return ++tripped, -1; };
    // If each registration wrapped the entry before it, a single call would now pass through a
    // thousand layers and end at a tripwire. If each one sets its entry afresh, the tripwires are
    // out of reach.
    for (int i = 0; i < 1000; ++i)
        RegisterGames();
    for (int type : {gtPoker, gtBlackjack}) {
        const TResultHooks& h = GameResultHooks(type);
        ASSERT_TRUE(h.ChipStackTotal && h.EliminationPlace) << type;
        // CurrentTableHooks goes by the game type set here, so the type has to change before the
        // seat states are asked for.
        cg.gameType = static_cast<uint8_t>(type);
        // Seats 0 and 7 lie just outside the range 1 to 6 and must give 0. Seat 3 must give
        // exactly ChipStackTotal(3), while a tripwire still in place would give -1.
        for (int s = 0; s <= 7; ++s) {
            EXPECT_EQ(h.ChipStackTotal(s), s >= 1 && s <= 6 ? ChipStackTotal(s) : 0) << type << " " << s;
            // The returned place doesn't matter here; the call is made only to see whether it
            // reaches a tripwire. The calls further down whose results are dropped serve the same
            // end.
            h.EliminationPlace(s);
            if (const TTableHooks& t = CurrentTableHooks(); t.SeatState)
                t.SeatState(s);
        }
    }
    GameResultHooks(gtBlackjack).RoundsLimit();
    // Poker's entries are called with every game in turn as the current one, because an entry that
    // passed the call on depending on the running game would show itself only under some of the
    // types.
    for (int type = 0; type < kGameTypes; ++type) {
        cg.gameType = static_cast<uint8_t>(type);
        for (int s = 1; s <= 6; ++s)
            if (const TTableHooks& t = CurrentTableHooks(); t.SeatState)
                t.SeatState(s);
        const TResultHooks& poker = GameResultHooks(gtPoker);
        poker.BlindsInterval();
        poker.EliminationRound(1);
    }
    EXPECT_EQ(tripped, 0);
}

// A game's figures for the table layout are set, never added to: each game's table, seen from the
// side and from above with three and with four seats, lies the same after a second registration.
TEST_F(SlotsTest, EveryGamesTableLiesTheSameAfterASecondRegistration) {
    InstallTableEngine();
    int view = vwSide;
    // The hook reads the local variable by reference, so the loop changes the view with a plain
    // assignment. It must not outlive this test, which is why the table services are reset at the
    // end.
    TableServices().View = [&view] { return view; };
    for (int type = 0; type < kGameTypes; ++type) {
        for (int seats : {3, 4}) {
            for (int v : {vwSide, vwTop}) {
                SCOPED_TRACE("game " + std::to_string(type) + ", " + std::to_string(seats) + " seats, view " +
                             std::to_string(v));
                // Lays the table from nothing: empty piles, the game, seats and view of this pass,
                // and the same five cards in each hand. What an earlier layout left in the piles
                // can't hide or cause a difference.
                auto lay = [&] {
                    for (int p = 1; p <= kPileRecords; ++p)
                        TablePile(p) = TSpieler();
                    cg.gameType = static_cast<uint8_t>(type);
                    SeatCount = seats;
                    view = v;
                    for (int s = 1; s <= seats; ++s) {
                        TSpieler& hand = spi(s);
                        hand.anzahl = 5;
                        for (int i = 1; i <= 5; ++i)
                            hand.slot(i).karte = makek(1 + i, 1);
                    }
                    // The same seed before each layout gives any random placement the same draws,
                    // so only the registration can make the two results differ.
                    RandSeed(11);
                    SetupTableLayout(true);
                    return LaidTable();
                };
                // If a registration added an offset of 10 to a layout figure instead of setting
                // it, the first layout would use 10 and the second 20, and the lists would differ.
                RegisterGames();
                const std::vector<float> once = lay();
                RegisterGames();
                EXPECT_EQ(lay(), once);
            }
        }
    }
    // Removes the view hook before the variable it refers to goes out of scope.
    TableServices() = TTableServices();
}

// Fills more than RegisterGames alone does, so that the clearing is also tested on hooks set
// during a match and on services set from outside the games.
TEST_F(SlotsTest, ClearingTheSlotsLeavesNoGamesEntryBehind) {
    // The chip table's hooks of a match under way and the Blackjack services a program installs.
    InstallChipGameAtFullSpeed(RegisterGames);
    poker::InstallPokerChipHooks();
    // An empty function is enough here, since the snapshot only asks whether the entry is set and
    // never calls it.
    BlackjackServices().UpdatePanel = [] {};
    BlackjackServices().TableDirection = [] { return 2; };
    // Makes sure there is something to clear; otherwise the test would also pass if nothing had
    // been installed.
    ASSERT_TRUE(ChipGameHooks().GameSpeed && ChipGameHooks().StartCredit);
    ClearGameSlots();
    // Every record's line names no entry.
    for (const std::string& line : AllSetEntries())
        EXPECT_EQ(line.back(), ':') << line;
}

// Plays the same seeded match twice, first after one registration and then after two in a row, and
// compares every figure of both.
TEST_F(SlotsTest, AMatchPlaysTheSameAfterTwoRegistrations) {
    const std::vector<int> once = PlayBlackjackMatch(RegisterGames);
    // A match that broke off returns a short list, and two matches that broke off at the same
    // point would compare equal. The test therefore stops here before comparing anything.
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(once.size(), 3u * 2u);
    // Does between the matches part of what the fixture does between tests, so chips, match state
    // and pile records of the first match don't carry over into the second.
    FreeChipQueue();
    ResetGameAndTableState();
    for (int p = 1; p <= kPileRecords; ++p)
        TablePile(p) = TSpieler();
    const std::vector<int> twice = PlayBlackjackMatch(RegisterGamesTwice);
    EXPECT_EQ(twice, once);
}

}  // namespace
