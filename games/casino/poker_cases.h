// The poker computer players' case memory: situations described as a fixed feature record, the
// action a seat took in each, the nearest stored case for a new situation, and the learning that
// records the decisions of a hand and keeps them by its outcome. It lives in one fixed-size file,
// data/brain.txt, read at start-up and written back at shut-down when it changed.
#ifndef ZZ_GAMES_CASINO_POKER_CASES_H
#define ZZ_GAMES_CASINO_POKER_CASES_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace poker {

// A seat's situation: the first 16 bytes are the features a distance compares. Win chances are
// 0..255 bytes; the sums are in minimum bets.
struct TPokerSituation {
    uint8_t Win = 0;       // blended win chance of the seat
    uint8_t WinHand = 0;   // against the players still in the hand
    uint8_t WinTable = 0;  // against every seat at the table
    uint8_t reserved3 = 0;
    int16_t PotSum = 0;    // the pot
    int16_t SetSum = 0;    // the seat's stake in this hand
    int16_t BringSum = 0;  // what the seat must still bring to call
    uint8_t Stage = 0;     // 10 + 0 before the flop, 3 flop, 4 turn, 6 river
    uint8_t Calm = 0;      // how calm the betting is, 0..255
    int16_t Gain = 0;      // expected gain in chip units
    int16_t TableGain = 0; // expected gain against the table
    uint8_t Seat = 0;      // 1..6; 0 marks the global record as free
    uint8_t reserved17 = 0;
};

// A situation and what the seat did in it: -2 fold or check, -1 call, 1..99 a raise in minimum
// bets, 100 all-in (or a raise of 100 minimum bets or more).
struct TPokerCase {
    TPokerSituation situation;
    int16_t Action = 0;
};

constexpr size_t kSituationBytes = 18;
constexpr size_t kCaseBytes = 20;
constexpr int kCaseSlots = 10001;
constexpr int kPendingSlots = 101;
constexpr int kUsedSlots = 51;
constexpr size_t kCaseFileBytes = kCaseSlots * kCaseBytes + 4;  // 200,024: the slots, then the count

// The file's forms, little-endian, field by field.
void EncodeSituation(const TPokerSituation& s, uint8_t* out);
TPokerSituation DecodeSituation(const uint8_t* in);
void EncodeCase(const TPokerCase& c, uint8_t* out);
TPokerCase DecodeCase(const uint8_t* in);

// The case memory ("clusterer": it was meant to group similar situations).
class tClusterer {
public:
    // Creates an empty memory; with load, reads the file (see LoadFromFile).
    tClusterer(const std::string& fileName, bool load);
    ~tClusterer();
    tClusterer(const tClusterer&) = delete;
    tClusterer& operator=(const tClusterer&) = delete;

    bool SaveToFile(const std::string& name);
    bool LoadFromFile(const std::string& name);
    void Clear();
    void ResetHand();
    void AddPending(const TPokerCase& c);
    void CommitPending(int key, bool clear);
    void ForgetSeat(int seat);
    void RecordUse(int index, int seat);
    static float FeatureTerm(float q, float c, float range);
    int32_t Distance(const TPokerSituation& query, const TPokerSituation& stored) const;
    int16_t Nearest(const TPokerSituation& query);
    // The situation of a seat at the table now (defined with the computer player, pokerki.cpp).
    void GetSituation(int seat, TPokerSituation& out) const;

    // The developer's switches: learning on advances the mode to the next of 1, 2, 3, 4 (from 0
    // and from 4 to 1); off clears the flag and sets mode 0.
    void StartLearning();
    void StopLearning();
    void SetPlaying(bool on) { playing_ = on; }

    bool Learning() const { return learning_; }
    bool Playing() const { return playing_; }
    int Mode() const { return mode_; }
    int PendingCount() const { return pendingCount_; }
    int CaseCount() const { return caseCount_; }
    int UsedCount() const { return usedCount_; }
    const TPokerCase& Case(int index) const { return cases_.at(static_cast<size_t>(index)); }
    const std::string& FileName() const { return fileName_; }
    // True once the cases differ from what was last read from or written to the kept file.
    bool Changed() const { return changed_; }
    // True when the kept file was there but refused: it is never written over at shut-down.
    bool LoadRefused() const { return loadRefused_; }

private:
    struct TUsed {
        int32_t index = 0;
        int32_t seat = 0;
    };
    int32_t AddNoise(int32_t d) const;

    TPokerCase pending_[kPendingSlots] = {};
    int32_t pendingCount_ = 0;
    std::vector<TPokerCase> cases_;  // kCaseSlots slots; 0..caseCount_-1 are valid
    int32_t caseCount_ = 0;
    std::string fileName_;
    bool learning_ = false;
    bool playing_ = false;
    int32_t mode_ = 0;
    TUsed used_[kUsedSlots] = {};
    int32_t usedCount_ = 0;
    bool changed_ = false;
    bool loadRefused_ = false;
};

// The status words of the learning modes 1..4 ("learn.comp.win" ...); empty for 0.
std::string LearnModeWord(int mode);

// The program's one memory; null until the main form creates it.
tClusterer* CaseMemory();
void SetCaseMemory(std::unique_ptr<tClusterer> memory);

// The situation of the seat on turn while learning; Seat 0 when free.
extern TPokerSituation CurrentPokerSituation;

// The case memory as the betting and the pot result call it: the global memory outside network
// games, the idle one otherwise (no memory, or a network game).
class IPokerCaseMemory;
IPokerCaseMemory& FlowCaseMemory();
// A new hand: the memory's pending and consulted lists are emptied and the situation record freed.
void CaseMemoryNewHand();
// The controller's recording step: whether the memory wants the situation of the seat on turn,
// and storing that situation in CurrentPokerSituation.
bool CaseMemoryWantsSituation();
void RecordSituationOfSeatOnTurn();

}  // namespace poker

#endif
