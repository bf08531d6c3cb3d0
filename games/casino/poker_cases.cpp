/*
 * Answers a poker situation with the action of the nearest stored case, and lets the store grow or
 * shrink as hands are played. While learning, the situation of the seat on turn is put into
 * CurrentPokerSituation, the betting turns it into a pending case with its action, and the pot
 * result commits those pending cases that the learning mode accepts. In mode 4 the cases Nearest
 * picked are noted instead, so that a seat's noted cases can be deleted. Cases lie in a fixed
 * number of slots, of which the first caseCount_ are in use, and are saved and loaded as one
 * record of fixed size.
 */
#include "games/casino/poker_cases.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <system_error>

#include "core/controller.h"
#include "framework/qlxrandom.h"
#include "games/casino/poker_rules.h"

namespace poker {

// Seat 0 means that no recording is waiting. RecordSituationOfSeatOnTurn sets the seat, and the
// next move or a new hand sets it back to 0.
TPokerSituation CurrentPokerSituation;

namespace {

// Null while no memory is set, so each user checks the pointer first.
std::unique_ptr<tClusterer> gMemory;

// Works on the unsigned value so that negative numbers split into bytes predictably: -2 is stored
// as FE FF, and Get16 turns it back into -2.
void Put16(uint8_t* out, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    out[0] = static_cast<uint8_t>(u & 0xFF);
    out[1] = static_cast<uint8_t>(u >> 8);
}

int16_t Get16(const uint8_t* in) {
    return static_cast<int16_t>(static_cast<uint16_t>(in[0] | (in[1] << 8)));
}

void Put32(uint8_t* out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t Get32(const uint8_t* in) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

// Round to nearest, ties to even (the default rounding mode), kept inside 32 bits: a stored case
// with odd bytes must not make the sum overflow.
int64_t RoundEven(float v) {
    // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    const float r = std::nearbyint(v);
    constexpr float kLimit = 1.0e9f;
    return static_cast<int64_t>(std::clamp(r, -kLimit, kLimit));
}

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The features a distance compares, clamped as it compares them.
struct TFeatures {
    float win, winHand, winTable, pot, set, bring, stage, calm, gain, tableGain;
};

TFeatures Features(const TPokerSituation& s) {
    // Sums below 0 count as 0 and those above 200 as 200, so 250 and 900 are the same to the
    // distance. The stored situation itself keeps its full value.
    const auto money = [](int16_t v) { return static_cast<float>(std::clamp<int16_t>(v, 0, 200)); };
    const auto gain = [](int16_t v) { return static_cast<float>(std::clamp<int16_t>(v, -200, 200)); };
    return {static_cast<float>(s.Win),   static_cast<float>(s.WinHand), static_cast<float>(s.WinTable),
            money(s.PotSum),             money(s.SetSum),               money(s.BringSum),
            static_cast<float>(s.Stage), static_cast<float>(s.Calm),    gain(s.Gain),
            gain(s.TableGain)};
}

// The seat whose turn it is, as the controller has it.
int SeatOnTurn() {
    return cg.gs.akspieler;
}

// The memory as the betting and the pot result call it.
class TFlowCaseMemory : public IPokerCaseMemory {
public:
    void AddPending(int seat, int caseValue) override {
        tClusterer* m = CaseMemory();
        // The situation belongs to this move only when the turn routine recorded it for this seat;
        // a stale record (no recording before the move) would label another situation.
        if (m && CurrentPokerSituation.Seat != 0 && CurrentPokerSituation.Seat == seat) {
            TPokerCase c;
            c.situation = CurrentPokerSituation;
            // Only the upper end is capped. Negative values pass unchanged, which matters because
            // -1 and -2 are weighted specially in Nearest.
            c.Action = static_cast<int16_t>(std::min(caseValue, 100));
            m->AddPending(c);
        }
        // Cleared even when nothing was added, so one recording serves at most one move and
        // CaseMemoryWantsSituation can ask for the next.
        CurrentPokerSituation.Seat = 0;
    }
    void CommitPending(int seat) override {
        // Seat 0 is the closing call: it empties the pending list, while calls for real seats
        // leave it for the seats still to be committed.
        if (tClusterer* m = CaseMemory())
            m->CommitPending(seat, seat == 0);
    }
    void ForgetSeat(int seat) override {
        if (tClusterer* m = CaseMemory())
            m->ForgetSeat(seat);
    }
    bool Deleting() const override {
        const tClusterer* m = CaseMemory();
        return m && m->Playing();
    }
};

bool NetGame() {
    return cg.IsNetGame();
}

}  // namespace

// --- The file's forms -----------------------------------------------------------------------------

void EncodeSituation(const TPokerSituation& s, uint8_t* out) {
    // The byte offsets are the file format: DecodeSituation must mirror them exactly. The two
    // reserved bytes are carried through, so a loaded case is written back unchanged.
    out[0] = s.Win;
    out[1] = s.WinHand;
    out[2] = s.WinTable;
    out[3] = s.reserved3;
    Put16(out + 4, s.PotSum);
    Put16(out + 6, s.SetSum);
    Put16(out + 8, s.BringSum);
    out[10] = s.Stage;
    out[11] = s.Calm;
    Put16(out + 12, s.Gain);
    Put16(out + 14, s.TableGain);
    out[16] = s.Seat;
    out[17] = s.reserved17;
}

TPokerSituation DecodeSituation(const uint8_t* in) {
    TPokerSituation s;
    s.Win = in[0];
    s.WinHand = in[1];
    s.WinTable = in[2];
    s.reserved3 = in[3];
    s.PotSum = Get16(in + 4);
    s.SetSum = Get16(in + 6);
    s.BringSum = Get16(in + 8);
    s.Stage = in[10];
    s.Calm = in[11];
    s.Gain = Get16(in + 12);
    s.TableGain = Get16(in + 14);
    s.Seat = in[16];
    s.reserved17 = in[17];
    return s;
}

void EncodeCase(const TPokerCase& c, uint8_t* out) {
    EncodeSituation(c.situation, out);
    Put16(out + kSituationBytes, c.Action);
}

TPokerCase DecodeCase(const uint8_t* in) {
    TPokerCase c;
    c.situation = DecodeSituation(in);
    c.Action = Get16(in + kSituationBytes);
    return c;
}

// --- The memory -----------------------------------------------------------------------------------

tClusterer::tClusterer(const std::string& fileName, bool load) : cases_(kCaseSlots), fileName_(fileName) {
    if (load)
        LoadFromFile(fileName);
    // A new memory starts with learning off, so nothing is added, committed or deleted until
    // StartLearning is called.
    learning_ = false;
    playing_ = false;
    mode_ = 0;
    usedCount_ = 0;
}

tClusterer::~tClusterer() {
    // Written back only when it changed, and never over a file that was there but refused.
    if (!changed_ || loadRefused_)
        return;
    // An exception leaving a destructor would end the program, so a failed save is swallowed here.
    try {
        SaveToFile(fileName_);
    } catch (...) {
    }
}

// Writes all slots, used or not, followed by the case count, so the size never depends on how many
// cases there are. Returns false after logging when writing or replacing fails.
bool tClusterer::SaveToFile(const std::string& name) {
    std::vector<uint8_t> bytes(kCaseFileBytes);
    for (int i = 0; i < kCaseSlots; ++i)
        EncodeCase(cases_[static_cast<size_t>(i)], bytes.data() + static_cast<size_t>(i) * kCaseBytes);
    Put32(bytes.data() + kCaseSlots * kCaseBytes, caseCount_);
    // The old file stays until the new one is whole: a failed write loses nothing.
    const std::string temp = name + ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check because buffered bytes may fail to reach the disk only at this
        // point.
        out.close();
        if (!out) {
            ControllerLog("Poker: " + temp + " cannot be written; the case memory is not saved");
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, name, ec);
    if (ec) {
        ControllerLog("Poker: " + name + " cannot be replaced (" + ec.message() + "); the case memory is not saved");
        std::filesystem::remove(temp, ec);
        return false;
    }
    // A copy saved under another name leaves the flags alone, since the memory's own file is still
    // out of date. Writing its own name also ends a refusal, as the refused file has just been
    // replaced.
    if (name == fileName_) {
        changed_ = false;
        loadRefused_ = false;
    }
    return true;
}

// All checks run before the first slot is written, so a refused file leaves the present cases and
// count untouched. A missing file is no refusal: the destructor may still create it.
bool tClusterer::LoadFromFile(const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::exists(name, ec))
        return false;
    std::ifstream in(name, std::ios::binary);
    // The one extra byte exposes a file that is too long: it then yields kCaseFileBytes + 1 bytes
    // instead of passing as complete. A file that cannot be opened yields 0 and is refused too.
    std::vector<uint8_t> bytes(kCaseFileBytes + 1);
    if (in)
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto got = static_cast<size_t>(in.gcount());
    std::string why;
    if (got != kCaseFileBytes) {
        why = got < kCaseFileBytes ? "it has " + std::to_string(got) + " bytes" : "it is longer than one record";
    } else {
        // The count bounds later loops over the slots, so a value outside 0 to kCaseSlots must not
        // get in.
        const int32_t count = Get32(bytes.data() + kCaseSlots * kCaseBytes);
        if (count < 0 || count > kCaseSlots)
            why = "its case count is " + std::to_string(count);
    }
    if (!why.empty()) {
        // Nothing of it is taken, and the file stays as it is for whoever looks into it.
        ControllerLog("Poker: " + name + " refused (" + why + "; a case file has " +
                      std::to_string(kCaseFileBytes) + " bytes and counts 0 to " + std::to_string(kCaseSlots) +
                      " cases): the case memory starts empty and the file is left alone");
        if (name == fileName_)
            loadRefused_ = true;
        return false;
    }
    for (int i = 0; i < kCaseSlots; ++i)
        cases_[static_cast<size_t>(i)] = DecodeCase(bytes.data() + static_cast<size_t>(i) * kCaseBytes);
    caseCount_ = Get32(bytes.data() + kCaseSlots * kCaseBytes);
    if (name == fileName_) {
        changed_ = false;
        loadRefused_ = false;
    } else {
        // Cases taken from another file are not yet in the memory's own file, so they are marked
        // for saving.
        changed_ = true;
    }
    return true;
}

// Only the count drops; the slots keep their old contents and are overwritten as new cases arrive.
void tClusterer::Clear() {
    if (caseCount_ != 0)
        changed_ = true;
    caseCount_ = 0;
}

void tClusterer::ResetHand() {
    pendingCount_ = 0;
    usedCount_ = 0;
}

// Mode 1 collects the moves of every seat, the other modes only those of seat 1. When the list is
// full, further moves of the hand are dropped silently.
void tClusterer::AddPending(const TPokerCase& c) {
    if (!learning_ || (c.situation.Seat != 1 && mode_ != 1) || pendingCount_ >= kPendingSlots - 1)
        return;
    pending_[pendingCount_++] = c;
}

// Appends the matching pending cases after the last used slot. With seats 1, 3, 1 pending, key 3
// in mode 1 adds one case, and key 1 in mode 3 adds two. Room is checked for the whole pending
// list, matching or not; if it is short, the call returns before clearing, and the list stays
// until ResetHand.
void tClusterer::CommitPending(int key, bool clear) {
    if (!learning_ || pendingCount_ + caseCount_ >= kCaseSlots - 1)
        return;
    int added = 0;
    for (int i = 0; i < pendingCount_; ++i) {
        const int seat = pending_[i].situation.Seat;
        const bool match = (mode_ == 1 && seat == key) || (mode_ == 2 && seat == 1 && key == 0) ||
                           (mode_ == 3 && seat == 1 && key == 1);
        if (match)
            cases_[static_cast<size_t>(caseCount_ + added++)] = pending_[i];
    }
    caseCount_ += added;
    if (added > 0)
        changed_ = true;
    if (clear)
        pendingCount_ = 0;
}

// Index 0 is also what Nearest reports when no case beat its starting value, so it is never noted.
// Cases with Action -2 are left out because they are not to be deleted.
void tClusterer::RecordUse(int index, int seat) {
    if (mode_ != 4 || index <= 0 || index >= kCaseSlots || usedCount_ >= kUsedSlots)
        return;
    if (cases_[static_cast<size_t>(index)].Action == -2)
        return;
    used_[usedCount_++] = {index, seat};
}

void tClusterer::ForgetSeat(int seat) {
    if (!learning_ || mode_ != 4)
        return;
    // The seat's cases, each once, deleted from the highest index down: each deletion moves the
    // last case into the freed slot, which then lies above every index still to go.
    // Each entry is taken once: the pot result may be composed again for the same hand, and a
    // second pass would delete the cases moved into the freed slots.
    std::vector<int32_t> doomed;
    for (int i = 0; i < usedCount_; ++i)
        if (used_[i].seat == seat && used_[i].index >= 0) {
            if (used_[i].index < caseCount_)
                doomed.push_back(used_[i].index);
            used_[i].index = -1;
        }
    // Descending order serves both the deletion and std::unique, which removes only neighbouring
    // duplicates. With 10 cases and 7 and 3 to go, slot 9 moves into 7, then slot 8 into 3,
    // leaving 8 cases.
    std::sort(doomed.begin(), doomed.end(), std::greater<>());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (int32_t index : doomed) {
        // Checked again at deletion time, because a case with Action -2 may have been moved into a
        // noted slot since.
        if (index >= caseCount_ || cases_[static_cast<size_t>(index)].Action == -2)
            continue;
        cases_[static_cast<size_t>(index)] = cases_[static_cast<size_t>(caseCount_ - 1)];
        --caseCount_;
        changed_ = true;
    }
}

// Gives 1 for equal values and grows with the square of the difference, up to 5 when it equals the
// range. A difference of 51 over 255 gives 0.2, doubled 0.4, squared 0.16, so 1.16.
float tClusterer::FeatureTerm(float q, float c, float range) {
    float t = q - c;
    t = t / range;
    t = t * 2.0f;
    float r = t * t;
    r = r + 1.0f;
    return r;
}

// Equal situations give s1 = 5, s2 = 3, s3 = s4 = 1 and s5 = 1.5, which makes 0 - 1000 + 0 = -1000
// before the noise, the lowest value. The stage enters twice, in the product and on its own: a
// stage difference of 3 alone gives 2400 - 1000 + 320 = 1720.
int32_t tClusterer::Distance(const TPokerSituation& query, const TPokerSituation& stored) const {
    const TFeatures q = Features(query), c = Features(stored);
    const float s1 = 3.0f * FeatureTerm(q.win, c.win, 255.0f) + FeatureTerm(q.winHand, c.winHand, 255.0f) +
                     FeatureTerm(q.winTable, c.winTable, 255.0f);
    const float s2 = FeatureTerm(q.pot, c.pot, 200.0f) + FeatureTerm(q.set, c.set, 200.0f) +
                     FeatureTerm(q.bring, c.bring, 500.0f);
    const float s3 = FeatureTerm(q.stage, c.stage, 15.0f);
    const float s4 = FeatureTerm(q.calm, c.calm, 255.0f);
    const float s5 = FeatureTerm(q.tableGain, c.tableGain, 100.0f) / 2.0f + FeatureTerm(q.gain, c.gain, 100.0f);
    const float product = 1000.0f * s1 * s2 * s3 * s4;
    const int64_t d = RoundEven(product - 15000.0f) + RoundEven(2000.0f * s5 - 4000.0f) +
                      RoundEven(2000.0f * s3 - 2000.0f);
    return AddNoise(Clamp32(d));
}

// The computer player's level blurs the distance: level 1 adds small random offsets, level 3
// scales it by 0.8 to 1.4; level 2 keeps it. The seat on turn counts with its own table value.
int32_t tClusterer::AddNoise(int32_t d) const {
    const int seat = SeatOnTurn();
    // Without a valid seat on turn, level 2 applies and the distance stays exact.
    const int level = seat >= 1 && seat <= kMaxSeats ? cg.gs.setup[seat].level : 2;
    if (level == 1) {
        static const struct {
            double below;
            int32_t add;
        } kSteps[6] = {{0.25, 15}, {0.25, 40}, {0.21, 100}, {0.21, 140}, {0.16, 300}, {0.16, 800}};
        int64_t noisy = d;
        // Each step is drawn on its own, so several can add up, to 1395 at most. The draws are
        // repeated for each stored case, so the order of near cases can change from one query to
        // the next.
        for (const auto& step : kSteps)
            if (RandomReal() < step.below)
                noisy += step.add;
        return Clamp32(noisy);
    }
    if (level == 3) {
        const float u = static_cast<float>(RandomReal());
        const float f = 0.8f + 0.6f * u;
        return Clamp32(RoundEven(f * static_cast<float>(d)));
    }
    return d;
}

int16_t tClusterer::Nearest(const TPokerSituation& query) {
    int64_t best = 99999999;
    int bestIndex = 0;
    for (int i = 0; i < caseCount_; ++i) {
        const TPokerCase& c = cases_[static_cast<size_t>(i)];
        // Held in 64 bits because a distance near the 32-bit limit would overflow when tripled.
        int64_t d = Distance(query, c.situation);
        // The action weights the distance: 500 stays 500 for Action -2, becomes 1500 for -1 and
        // 1000 for any other, so at equal positive distance a -2 case wins.
        if (c.Action == -1)
            d *= 3;
        else if (c.Action != -2)
            d *= 2;
        // Strictly less, so the lowest index wins a tie.
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    RecordUse(bestIndex, SeatOnTurn());
    return cases_[static_cast<size_t>(bestIndex)].Action;
}

void tClusterer::StartLearning() {
    learning_ = true;
    // Each call moves on one mode, 1, 2, 3, 4 and then 1 again; from 0 it starts at 1.
    mode_ = mode_ >= 1 && mode_ <= 3 ? mode_ + 1 : 1;
}

void tClusterer::StopLearning() {
    learning_ = false;
    mode_ = 0;
}

std::string LearnModeWord(int mode) {
    switch (mode) {
    case 1:
        return "learn.comp.win";
    case 2:
        return "learn.mensch.all";
    case 3:
        return "learn.mensch.win";
    case 4:
        return "del.comp.loose";
    default:
        return "";
    }
}

// --- The program's memory -------------------------------------------------------------------------

tClusterer* CaseMemory() {
    return gMemory.get();
}

void SetCaseMemory(std::unique_ptr<tClusterer> memory) {
    // The previous memory is destroyed here, which may write its file and invalidates pointers
    // from CaseMemory. The new one was built earlier, so any loading in its constructor came
    // before that write.
    gMemory = std::move(memory);
}

IPokerCaseMemory& FlowCaseMemory() {
    static TFlowCaseMemory memory;
    // Decided anew at each call, so a network game gets the idle memory and neither learns nor
    // deletes through this interface.
    if (!CaseMemory() || NetGame())
        return IdleCaseMemory();
    return memory;
}

void CaseMemoryNewHand() {
    if (tClusterer* m = CaseMemory())
        m->ResetHand();
    CurrentPokerSituation.Seat = 0;
}

bool CaseMemoryWantsSituation() {
    const tClusterer* m = CaseMemory();
    // Mode 4 is left out because it deletes by the noted indices and needs no recorded situation.
    // A waiting recording is not replaced until its move has used it.
    return m && !NetGame() && m->Mode() >= 1 && m->Mode() <= 3 && CurrentPokerSituation.Seat == 0;
}

void RecordSituationOfSeatOnTurn() {
    tClusterer* m = CaseMemory();
    const int seat = SeatOnTurn();
    if (!m || seat < 1 || seat > kMaxSeats)
        return;
    m->GetSituation(seat, CurrentPokerSituation);
    // The record now belongs to this seat's coming move.
    CurrentPokerSituation.Seat = static_cast<uint8_t>(seat);
}

}  // namespace poker
