// Go Fish's computer players: one shared memory of what each seat is likely to hold, built from
// the questions, hand-overs and "go fish" answers everyone saw, and a player per seat that picks
// whom to ask for which rank.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/cardnames.h"
#include "core/controller.h"
#include "core/icardai.h"
#include "core/prompt.h"
#include "framework/qlxrandom.h"
#include "games/family/gofish.h"
#include "table/glu.h"

namespace {
// Seats count from 1, so 0 and the -1 of a restart message fall outside.
bool InSeats(int s) {
    return s >= 1 && s <= FamilyPlayers();
}
int RankOf(int32_t word) {
    return kfromword(static_cast<uint32_t>(word)).rank;
}

// A rank with the highest count, drawn evenly among equal counts.
int PickRank(const int (&counts)[14]) {
    // Starting below zero lets rank 1 win even with a count of 0. With an empty table all thirteen
    // ranks tie and an arbitrary one comes back, so the caller must check its count. The n-th rank
    // of a tie replaces the pick with chance 1/n: of three equal ranks the second takes over half
    // the time and the third a third of the time, which leaves each at one third.
    int best = -1, ties = 0, pick = 1;
    for (int r = 1; r <= 13; ++r) {
        if (counts[r] > best) {
            best = counts[r];
            ties = 1;
            pick = r;
        } else if (counts[r] == best && Random(++ties) == 0) {
            pick = r;
        }
    }
    return pick;
}

// The seat whose memory promises the most of the rank, starting from seat s.
int BestTarget(const TGoFishMemory& memory, int rank, int s, const TAIPlayer& who) {
    int t = s;
    for (int i = 1; i <= FamilyPlayers(); ++i) {
        if (!GoFishMayAsk(i))
            continue;
        // Strictly less, so on a tie the earlier seat stays, beginning with s. Seat s itself is
        // not tested with GoFishMayAsk; Choose checks the result's pile before using it.
        if (memory.at(t, rank) < memory.at(i, rank)) {
            who.Log("asks now " + std::to_string(i) + " instead of " + std::to_string(t));
            t = i;
        }
    }
    return t;
}
}  // namespace

std::string GoFishRankName(int rank) {
    return RankName(rank);
}

// --- Players --------------------------------------------------------------------------------------
TFishPlayer::TFishPlayer(int32_t seat, bool normal) : TAIPlayer(seat, false), normal_(normal) {
    LogCreated();
}

std::string TFishPlayer::ClassText() const {
    return normal_ ? "TFishPlayer (normal)" : "TFishPlayer (beginner)";
}

// Gives the first matching slot, counted from 1. When the rank is not in the hand, as with
// chosenRank still 0, it returns 1, so that Submit still has a position to play.
int TFishPlayer::RankCardPos(int rank) const {
    const TSpieler& hand = TablePile(Seat());
    for (int i = 1; i <= hand.anzahl; ++i)
        if (hand.slot(i).karte.rank == rank)
            return i;
    Log("snh: card of type not found!");
    return 1;
}

// Scores pairs of seat and rank and leaves the best in chosenSeat and chosenRank, which Submit
// reads afterwards.
void TFishPlayer::Choose(const TGoFishMemory& memory) {
    const int n = FamilyPlayers();
    const int s0 = Seat();
    chosenSeat = 0;
    chosenRank = 0;
    picks = 0;
    // Fallback: the other seat with the most cards, the first one on a tie. It stands if the loop
    // below finds no pair, and chosenRank is then 0.
    for (int s = 1; s <= n; ++s)
        if (s != s0 && (chosenSeat == 0 || FamilyPileCount(s) > FamilyPileCount(chosenSeat)))
            chosenSeat = s;
    int best = 0;
    // The opponents are visited in shuffled order. A later pair must beat the best score, so
    // without the shuffle equal scores would favour the same neighbours each time.
    int order[kMaxSeats + 1];
    for (int i = 1; i <= n; ++i)
        order[i] = i;
    for (int i = 1; i <= n; ++i)
        std::swap(order[i], order[Random(n) + 1]);
    // A working copy of how many cards of each rank the hand holds. The tries below use it up, and
    // it is not refilled between opponents.
    int counts[14] = {};
    const TSpieler& hand = TablePile(s0);
    for (int i = 1; i <= hand.anzahl; ++i) {
        const int r = hand.slot(i).karte.rank;
        if (r >= 1 && r <= 13)
            ++counts[r];
    }
    for (int k = 1; k <= n; ++k) {
        // Turns a shuffled distance into a seat. With four players and own seat 2, distance 3
        // gives (2 + 3 - 1) % 4 + 1 = 1; distance 4 gives 2, the own seat, which is skipped.
        const int s = (s0 + order[k] - 1) % n + 1;
        if (s == s0 || FamilyPileCount(s) == 0)
            continue;
        // The normal player gets one try for each card the opponent holds, the beginner a single
        // try, so the normal one compares more ranks.
        const int tries = normal_ ? FamilyPileCount(s) : 1;
        for (int j = 0; j < tries; ++j) {
            ++picks;
            const int r = PickRank(counts);
            const int t = BestTarget(memory, r, s, *this);
            if (counts[r] > 0) {
                // The remembered count plus the own cards not yet used up: a memory of 1 and two
                // cards in hand score 3. The test for a best of 0 lets the first pair in even with
                // a negative score, for instance memory -3 and one card, which makes -2.
                const int score = memory.at(t, r) + counts[r];
                if ((score > best || best == 0) && FamilyPileCount(t) > 0) {
                    chosenSeat = t;
                    chosenRank = r;
                    best = score;
                }
                // Lets the next try reach other ranks. With two sevens and one nine, the first try
                // takes the seven; then both stand at 1 and the draw decides.
                --counts[r];
            }
        }
    }
}

// Each call chooses afresh, and Submit then sends just the part the open prompt waits for. Choose
// has to come first, since Submit reads its results.
void TFishPlayer::Ask(const TGoFishMemory& memory) {
    Choose(memory);
    Submit();
}

void TFishPlayer::Submit() {
    const TPromptRecord& q = cg.gs.prompt;
    // Any other prompt gets its first answer code, or 0 if it offers none.
    if (q.code != kGoFishPromptAsk) {
        cg.SubmitMove(mkAnswer, 0, q.answerCount >= 1 ? q.codes[1] : 0, nullptr, false, false);
        return;
    }
    // A slip of the choice: never a question to the own seat or to a seat without cards.
    if (!GoFishMayAsk(chosenSeat)) {
        Log("chose seat " + std::to_string(chosenSeat) + ", which may not be asked; takes the next one");
        chosenSeat = GoFishNextAskable(chosenSeat);
    }
    // A question takes two prompts: first the seat, sent as an answer, then the rank, shown by
    // playing a card of it from the hand.
    if (GoFishSt().askedSeat == 0) {
        cg.SubmitMove(mkAnswer, 0, chosenSeat, nullptr, false, false);
        return;
    }
    Log("fragt Spieler " + cg.PlayerName(chosenSeat) + ":" + std::to_string(chosenSeat) + " nach Karte " +
        GoFishRankName(chosenRank));
    cg.SubmitMove(mkPlayCard, 0, RankCardPos(chosenRank), nullptr, false, false);
}

// Built on the beginner's choice, one try per opponent; what sets this player apart is its look at
// the real hands in Ask.
TFishProPlayer::TFishProPlayer(int32_t seat) : TFishPlayer(seat, false) {}

std::string TFishProPlayer::ClassText() const {
    return "TFishProPlayer";
}

// Builds a memory from the real hands: 1 where the seat holds the rank, however many cards, and
// the never-again value elsewhere. InSeats is tested first, so seats beyond the players are not
// looked up.
TGoFishMemory TFishProPlayer::TrueHoldings() {
    TGoFishMemory m;
    for (int s = 1; s <= kGoFishMemorySeats; ++s)
        for (int r = 1; r <= kGoFishMemoryRanks; ++r)
            m.at(s, r) = InSeats(s) && GoFishSeatHoldsRank(s, r) ? 1 : kGoFishNeverAgain;
    return m;
}

void TFishProPlayer::Ask(const TGoFishMemory& memory) {
    // Counts calls, not finished questions, and is raised before the test: a counter of 9 makes
    // the next call the one that sees the true holdings.
    ++askCounter;
    if (askCounter % 10 == 0)
        TFishPlayer::Ask(TrueHoldings());
    else
        TFishPlayer::Ask(memory);
}

// --- The object behind the computer-player interface ----------------------------------------------
TGoFishAI::TGoFishAI() : TAbstractCardAIImpl("Go Fish KI", gtGoFish) {
    Log("creating");
    for (int s = 1; s <= FamilyPlayers(); ++s)
        Player(s);
    ResetMemory();
    Log("creation done");
}

// Returns the seat's player, creating it when needed. The pointer stays owned by players_ and is
// void after Cleanup or once the seat's level changes.
TFishPlayer* TGoFishAI::Player(int seat) {
    if (seat < 1 || seat > kMaxSeats)
        return nullptr;
    // True on the first call and again after Cleanup, which empties both lists.
    if (players_.size() < kMaxSeats) {
        players_.resize(kMaxSeats);
        levels_.assign(kMaxSeats, 0);
    }
    // A seat's player follows the level set for the seat.
    const int level = cg.gs.setup[seat].level;
    auto& p = players_[static_cast<size_t>(seat - 1)];
    // Level 1 or lower makes a beginner, 2 a normal player, higher ones the pro, except that seat
    // 1 stops at normal. A change of level replaces the player object, and its ask counter goes
    // with it.
    if (!p || levels_[static_cast<size_t>(seat - 1)] != level) {
        if (level <= 1)
            p = std::make_unique<TFishPlayer>(seat, false);
        else if (level == 2 || seat == 1)
            p = std::make_unique<TFishPlayer>(seat, true);
        else
            p = std::make_unique<TFishProPlayer>(seat);
        levels_[static_cast<size_t>(seat - 1)] = level;
    }
    return p.get();
}

void TGoFishAI::Cleanup() {
    Log("Cleaning up ...");
    players_.clear();
    levels_.clear();
    Log("Cleaning up done!");
}

void TGoFishAI::ResetMemory() {
    memory = TGoFishMemory();
}

void TGoFishAI::AddMemory(int seat, int rank, int amount) {
    // Seats and ranks outside the table are ignored. The clamp keeps counts within the bounds that
    // LoadState demands.
    if (seat >= 1 && seat <= kGoFishMemorySeats && rank >= 1 && rank <= kGoFishMemoryRanks)
        memory.at(seat, rank) = std::clamp(memory.at(seat, rank) + amount, -kGoFishMemoryBound, kGoFishMemoryBound);
}

// Takes in every event of the table, coded in a and b: card moves between piles as well as
// questions, a restart and "no such card" answers.
void TGoFishAI::karte_bewegt(int32_t a, int32_t b, int32_t card) {
    const int r = RankOf(card);
    const TKarte k = kfromword(static_cast<uint32_t>(card));
    const TGoFishState& st = GoFishSt();
    // A question, with the asker coded as 100 plus the seat: 103 is seat 3. It is only logged; the
    // counts change with the cards and the answers.
    if (a >= 101) {
        Log("Spieler " + std::to_string(a - 100) + " fragt Spieler " + std::to_string(b) + " nach Karte vom Rang " +
            GoFishRankName(r));
        return;
    }
    if (a == -1 && b == -1) {
        ResetMemory();
        Log("Neustart");
        return;
    }
    const auto comment = [](int seat, int mood, int from, int to) {
        if (FamilyServices().SayMoodComment)
            FamilyServices().SayMoodComment(seat, 0, mood, from, to);
    };
    if (InSeats(a) && b == kGoFishTransfer) {
        // A hand-over arrives in two legs through the transfer place. The giver loses one here and
        // the receiver gains one in the next branch. The giver's count may drop below zero, as the
        // memory need not have known of the card.
        AddMemory(a, r, -1);
        comment(a, 60, -2, -1);
        Log("Spieler" + std::to_string(a) + " gibt Karte an Spieler" + std::to_string(st.asker));
    } else if (InSeats(b) && a == kGoFishTransfer) {
        AddMemory(b, r, 1);
        comment(b, 60, 2, 1);
        Log("Spieler" + std::to_string(b) + " erhält Karte von " + std::to_string(st.askedSeat));
    } else if (InSeats(a) && b == a + 14) {
        Log("Spieler" + std::to_string(a) + " legt Karte aus.");
        comment(a, 50, 0, 3);
    } else if (InSeats(a) && k.suit == 255 && r >= 1 && r <= kGoFishMemoryRanks) {
        // Set to 0 rather than lowered, because the answer settles the count whatever was
        // remembered. With the stock empty the seat cannot draw the rank any more, so the
        // never-again value replaces the 0.
        memory.at(a, r) = 0;
        const std::string text = "Spieler" + std::to_string(a) + " hat keine Karte vom Typ " + GoFishRankName(r);
        Log(text);
        if (FamilyPileCount(kFamilyStock) == 0) {
            Log(text + " und will auch nie wieder gefragt werden!");
            memory.at(a, r) = kGoFishNeverAgain;
        }
    }
    if (a == kFamilyStock)
        Log("Spieler" + std::to_string(b) + " zieht Karte vom Talon");
}

bool TGoFishAI::SaveState(const std::string& fileName) {
    // Written beside the old file and renamed over it, so a failed write leaves the old one.
    const std::string temp = fileName + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    // Must hold exactly four bytes for every seat and rank, as the loops fill it without a check
    // of their own.
    unsigned char record[kGoFishMemoryBytes];
    size_t at = 0;
    for (int s = 1; s <= kGoFishMemorySeats; ++s)
        for (int r = 1; r <= kGoFishMemoryRanks; ++r) {
            // Stored lowest byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0.
            // The unsigned copy keeps the shifts well defined for negative counts.
            const uint32_t v = static_cast<uint32_t>(memory.at(s, r));
            for (int b = 0; b < 4; ++b)
                record[at++] = static_cast<unsigned char>(v >> (8 * b));
        }
    // Buffered data can still fail at the flush or the close, so all three results count. They are
    // taken separately so that the file is closed even after a short write.
    const bool written = std::fwrite(record, 1, sizeof record, f) == sizeof record;
    const bool flushed = std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!written || !flushed || !closed) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, fileName, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool TGoFishAI::LoadState(const std::string& fileName) {
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f)
        return false;
    unsigned char record[kGoFishMemoryBytes];
    const bool read = std::fread(record, 1, sizeof record, f) == sizeof record;
    std::fclose(f);
    if (!read)
        return false;
    // A count out of bounds refuses the whole memory; the running one stays as it was.
    TGoFishMemory loaded;
    size_t at = 0;
    for (int s = 1; s <= kGoFishMemorySeats; ++s)
        for (int r = 1; r <= kGoFishMemoryRanks; ++r) {
            // Rebuilds the count from SaveState's byte order; four bytes of 255 come back as -1.
            // Each byte is widened to unsigned before the shift, since a high top byte would
            // overflow an int.
            uint32_t v = 0;
            for (int b = 0; b < 4; ++b)
                v |= static_cast<uint32_t>(record[at++]) << (8 * b);
            const int32_t count = static_cast<int32_t>(v);
            if (count < -kGoFishMemoryBound || count > kGoFishMemoryBound) {
                Log("memory count " + std::to_string(count) + " of seat " + std::to_string(s) + " out of bounds");
                return false;
            }
            loaded.at(s, r) = count;
        }
    memory = loaded;
    return true;
}

void TGoFishAI::MakeMove() {
    Log("cg.gs.akspieler = " + std::to_string(cg.gs.akspieler) + "count: " + std::to_string(FamilyPlayers()));
    // All seats share the one memory. A turn outside the seat range yields no player and so no
    // move.
    if (TFishPlayer* p = Player(cg.gs.akspieler))
        p->Ask(memory);
}

// Copies the pro players' counters into the game state; seats with another kind of player get 0,
// as do all seats when no Go Fish object exists.
void GoFishKeepAskCounters() {
    auto* ai = dynamic_cast<TGoFishAI*>(GetCardAIByType(gtGoFish));
    for (int s = 1; s <= kMaxSeats; ++s) {
        const auto* pro = ai ? dynamic_cast<const TFishProPlayer*>(ai->Player(s)) : nullptr;
        GoFishSt().askCounters[s] = pro ? pro->askCounter : 0;
    }
}

// The way back from the game state to the players. The seats' levels must be set before this,
// because Player swaps in a new object when a level differs, and that one would not have the
// restored counter.
void GoFishGiveAskCounters() {
    auto* ai = dynamic_cast<TGoFishAI*>(GetCardAIByType(gtGoFish));
    for (int s = 1; ai && s <= kMaxSeats; ++s)
        if (auto* pro = dynamic_cast<TFishProPlayer*>(ai->Player(s)))
            pro->askCounter = GoFishSt().askCounters[s];
}

std::unique_ptr<TAbstractCardAIImpl> CreateGoFishAI() {
    return std::make_unique<TGoFishAI>();
}
