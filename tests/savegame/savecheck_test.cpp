// Saves of the card-table games checked whole before a load applies anything: saves the program
// wrote itself, each with one part changed (the check value made right again), loaded through the
// load dialog, are refused with a protocol line and the running game as it was; and a save's ticks
// are re-based onto the loading program's clock, so its computer players move at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "core/savegame.h"
#include "framework/lebytes.h"
#include "games/casino/blackjack.h"
#include "games/games.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/jass.h"
#include "games/trick/schafkopf.h"
#include "games/trick/skat.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/headlessprogram.h"

namespace {

using TBytes = std::vector<uint8_t>;

TBytes ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(f), {});
}
void WriteBytes(const std::string& path, const TBytes& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// --- Changing one part of a save ------------------------------------------------------------------
uint8_t* CardAt(TBytes& rec, int pile, int slot) {
    return rec.data() + ctlofs::piles + pile * ctlofs::pileRecordBytes + 4 * (slot - 1);
}
int PileCount(const TBytes& rec, int pile) {
    return le::GetI32(rec.data() + ctlofs::piles + pile * ctlofs::pileRecordBytes + 4 * kPileSlots);
}
uint8_t* Section(TBytes& rec, int type) {
    return rec.data() + kGameStateBlockOffset + gsofs::GameSection(type);
}
TBytes SectionRecord(TBytes& rec, int type) {
    const uint8_t* s = Section(rec, type);
    return TBytes(s + 4, s + 4 + le::GetU32(s));
}
void PutSectionRecord(TBytes& rec, int type, const TBytes& own) {
    uint8_t* s = Section(rec, type);
    le::PutU32(s, static_cast<uint32_t>(own.size()));
    std::copy(own.begin(), own.end(), s + 4);
}
void Reseal(TBytes& rec) {
    uint8_t* gs = rec.data() + kGameStateBlockOffset;
    le::PutU32(gs + gsofs::check, 0);
    le::PutU32(gs + gsofs::check, Crc32(gs, kGameStateBlockBytes));
}
// The chips of a type in a stack of the chip block.
uint8_t* ChipCount(TBytes& rec, int stack, int type) {
    return rec.data() + kChipBlockOffset + (stack - 1) * 16 + 2 * type;
}

// A card set of a game's record given one card more times than the deck holds it: its first card,
// or the ace of hearts in a set that is empty at this point of the game.
void Repeat(THand& h, int copies) {
    const TKarte card = h.anz > 0 ? h.cards[0] : TKarte{rkAce, suHearts, 0};
    h.anz = static_cast<int16_t>(std::max<int>(h.anz, copies + 1));
    for (int i = 0; i <= copies; ++i)
        h.cards[i] = card;
}
template <class T>
std::function<void(TBytes&, int)> SectionDamage(bool (*decode)(const TBytes&, T&, std::string&),
                                                TBytes (*encode)(const T&), std::function<void(T&)> change) {
    return [=](TBytes& rec, int type) {
        auto s = std::make_unique<T>();
        std::string why;
        ASSERT_TRUE(decode(SectionRecord(rec, type), *s, why)) << why;
        change(*s);
        PutSectionRecord(rec, type, encode(*s));
    };
}

struct GameCase {
    const char* name;
    int type;
    int seats;
    TKarte foreign;  // a card the game's deck does not have
    int copies;      // how often the deck holds each card (Blackjack's shoe: at most three decks)
    std::vector<int> mirrors;  // piles that only copy cards lying elsewhere
    // Gives one card of a card set of the game's own record more often than the deck has it.
    std::function<void(TBytes& rec, int type)> sectionTwice;
};

const std::vector<GameCase>& Games() {
    static const std::vector<GameCase> games = {
        {"Skat", gtSkat, 3, {rkTwo, suHearts, 0}, 1, {4, 5, 6},
         SectionDamage<SkatState>(DecodeSkatState, EncodeSkatState,
                                  [](SkatState& s) { Repeat(s.dealtHands[1], 1); })},
        {"Schafkopf", gtSchafkopf, 4, {rkSix, suClubs, 0}, 1, {},
         SectionDamage<SchafkopfState>(DecodeSchafkopfState, EncodeSchafkopfState,
                                       [](SchafkopfState& s) { Repeat(s.trick, 1); })},
        {"Jass", gtJass, 4, {rkTwo, suSpades, 0}, 1, {},
         SectionDamage<JassState>(DecodeJassState, EncodeJassState, [](JassState& s) { Repeat(s.dealtHand[2], 1); })},
        {"Doppelkopf", gtDoppelkopf, 4, {rkSeven, suDiamonds, 0}, 2, {},
         SectionDamage<DoppelkopfState>(DecodeDoppelkopfState, EncodeDoppelkopfState,
                                        [](DoppelkopfState& s) { Repeat(s.stichhand, 2); })},
        {"TexasHoldem", gtPoker, 4, {rkJoker, suClubs, 0}, 1, {}, nullptr},
        {"Blackjack", gtBlackjack, 4, {rkJoker, suHearts, 0}, 3, {}, nullptr},
        {"SiebzehnUndVier", gtSiebzehnUndVier, 4, {rkTwo, suClubs, 0}, 3, {}, nullptr},
    };
    return games;
}

bool Casino(const GameCase& g) {
    return g.type == gtPoker || g.type == gtBlackjack || g.type == gtSiebzehnUndVier;
}

// One change to a save the program wrote; false when it does not apply to the game.
struct Damage {
    const char* name;
    std::function<bool(const GameCase& g, TBytes& rec)> apply;
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"a card the deck does not have",
         [](const GameCase& g, TBytes& rec) {
             uint8_t* k = CardAt(rec, 1, 1);
             k[0] = g.foreign.rank;
             k[1] = g.foreign.suit;
             return true;
         }},
        {"a card on two seats",
         [](const GameCase& g, TBytes& rec) {
             // Seat 1's first card also lies where the next cards of the other piles lie, as often
             // as the deck holds it.
             const uint8_t* card = CardAt(rec, 1, 1);
             int left = g.copies;
             for (int p = 2; p <= kPileRecords && left > 0; ++p) {
                 if (p == 14 || std::find(g.mirrors.begin(), g.mirrors.end(), p) != g.mirrors.end())
                     continue;
                 for (int i = 1; i <= PileCount(rec, p) && left > 0; ++i, --left)
                     std::copy(card, card + 2, CardAt(rec, p, i));
             }
             return left == 0;
         }},
        {"a card twice in the game's own record",
         [](const GameCase& g, TBytes& rec) {
             if (!g.sectionTwice)
                 return false;
             g.sectionTwice(rec, PlayedAsType(g.type));
             return true;
         }},
        {"chips that do not add up to the amounts",
         [](const GameCase& g, TBytes& rec) {
             if (!Casino(g))
                 return false;
             // Five more chips of 20 on seat 1's stack.
             uint8_t* n = ChipCount(rec, 1, 2);
             const int count = n[0] + 256 * n[1] + 5;
             n[0] = static_cast<uint8_t>(count);
             n[1] = static_cast<uint8_t>(count >> 8);
             return true;
         }},
        {"an empty stock",
         [](const GameCase& g, TBytes& rec) {
             if (g.type != gtPoker)
                 return false;
             le::PutI32(rec.data() + ctlofs::piles + 11 * ctlofs::pileRecordBytes + 4 * kPileSlots, 0);
             return true;
         }},
        {"an empty section",
         [](const GameCase& g, TBytes& rec) {
             le::PutU32(Section(rec, PlayedAsType(g.type)), 0);
             return true;
         }},
    };
    return damages;
}

class SaveCheckTest : public HeadlessProgramTest, public ::testing::WithParamInterface<GameCase> {
protected:
    SaveCheckTest() : HeadlessProgramTest(18, 5) {}

    bool AtRest() const {
        const TControllerServices& sv = CtlServices();
        return cg.gs.promptState == psAwaiting && FlightsInProgress == 0 && (!sv.ChipsIdle || sv.ChipsIdle());
    }
    // Starts the game from the main menu with the computer on every seat, and plays until seat 1
    // holds cards and owes a move.
    void StartAndPlay(const GameCase& g) {
        const TGameDialogIds& ids = GameDialogs(g.type);
        app.ActivateDialog(S().mainMenu);
        Click(S().mainMenu, GameMenuButton(g.type));
        Click(S().gameMenu, S().gameMenuNew);
        Click(S().newGameMenu, S().newGameSingle);
        ASSERT_EQ(app.dlg.active, ids.optionsDialog);
        if (ids.playerCountList > 0 && g.seats > 3)
            app.SetTopIndex(ids.optionsDialog, ids.playerCountList, g.seats - 2);
        Click(ids.optionsDialog, ids.startButton);
        ASSERT_EQ(MenuButtonMode, 1);
        for (int s = 1; s <= kMaxSeats; ++s)
            cg.SetSeatKind(s, skComputer);
        for (int i = 0; i < 40000; ++i) {
            if (AtRest() && cg.gs.akspieler == 1 && TablePile(1).anzahl >= 2 && cg.gs.phase != 5)
                return;
            Frames(1);
        }
        FAIL() << "seat 1 never owed a move with its cards";
    }
    // The running game as a save would hold it.
    TBytes Running() {
        auto g = std::make_unique<TSavedGame>();
        CaptureSavedGame(cg, *g);
        for (int p = 1; p <= kPileRecords; ++p)
            CopyPileToRecord(g->piles[p], TablePile(p));
        return EncodeGameRecord(*g, nullptr);
    }
    std::string GameFile() const { return SaveFilePath("save/probe", GameNames().code[cg.gameType], sfGame); }
};

TEST_P(SaveCheckTest, ADamagedSaveIsRefusedAndTheRunningGameStays) {
    const GameCase& g = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartAndPlay(g));
    std::filesystem::create_directories("save");
    ASSERT_FALSE(cg.SaveGame("save/probe", "probe", true)) << Protocol();
    const TBytes good = ReadBytes(GameFile());
    ASSERT_EQ(good.size(), kGameRecordBytes);

    // The save as written loads.
    LoadFromDialog();
    ASSERT_EQ(Protocol().find("refused"), std::string::npos) << Protocol();

    const TBytes running = Running();
    const uint8_t type = cg.gameType;
    int applied = 0;
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        TBytes rec = good;
        if (!d.apply(g, rec))
            continue;
        ++applied;
        ASSERT_NE(rec, good);
        Reseal(rec);
        WriteBytes(GameFile(), rec);
        std::filesystem::resize_file(app.protocolFile, 0);
        LoadFromDialog();
        const std::string log = Protocol();
        EXPECT_NE(log.find("refused"), std::string::npos) << log;
        EXPECT_EQ(cg.gameType, type);
        EXPECT_EQ(MenuButtonMode, 1);
        EXPECT_TRUE(Running() == running) << "the running game changed";
    }
    EXPECT_GE(applied, 3);
}

INSTANTIATE_TEST_SUITE_P(NewestGames, SaveCheckTest, ::testing::ValuesIn(Games()),
                         [](const ::testing::TestParamInfo<GameCase>& i) { return std::string(i.param.name); });

// A game saved on a machine whose clock stood far ahead: loaded into a program whose clock has just
// started, its computer players go on at once.
TEST_F(SaveCheckTest, ASaveFromALaterClockPlaysOnAtOnce) {
    const GameCase& g = Games()[4];  // Texas Hold'em, all seats the computer's
    clock.Set(48 * 60 * 1000);
    ASSERT_NO_FATAL_FAILURE(StartAndPlay(g));
    std::filesystem::create_directories("save");
    ASSERT_FALSE(cg.SaveGame("save/probe", "probe", true)) << Protocol();
    const int moves = cg.gs.akspieler;
    ASSERT_EQ(moves, 1);

    // The same game in a program started ten minutes ago.
    clock.Set(10 * 60 * 1000);
    LoadFromDialog();
    ASSERT_EQ(Protocol().find("refused"), std::string::npos) << Protocol();
    ASSERT_EQ(cg.gs.akspieler, 1);
    ASSERT_EQ(cg.gs.promptState, psAwaiting);
    // Seat 1's computer answers within a few frames, not after 38 minutes of them.
    bool moved = false;
    for (int i = 0; i < 200 && !moved; ++i) {
        Frames(1);
        moved = cg.gs.akspieler != 1 || cg.gs.promptState != psAwaiting;
    }
    EXPECT_TRUE(moved) << "last step " << cg.gs.lastStepTick << ", now " << clock.Now();
}

}  // namespace
