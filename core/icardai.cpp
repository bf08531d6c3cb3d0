/*
 * Creates and holds the computer-player objects of the games, with plain defaults for moves, saved
 * state and logging. A factory stored through CardAIFactory for a game type is run by
 * CreateCardAIs when that type is the current one, and the object joins the registry that
 * GetCardAIByType searches. The match mark decides whether an object already registered for the
 * type is kept or replaced.
 */
#include "core/icardai.h"

#include <vector>

#include "core/controller.h"
#include "core/randommove.h"
#include "framework/qlxapp.h"

namespace {
void Trace(const std::string& text) {
    if (TQLXApplication* app = QLXApp()) app->Trace(text);
}

std::vector<std::unique_ptr<TAbstractCardAIImpl>>& Registry() {
    static std::vector<std::unique_ptr<TAbstractCardAIImpl>> registry;
    return registry;
}

// A function-local static is built on first use, so a factory can be stored even while other
// files' statics are still being initialised.
PArray<TCardAIFactory, 0, kGameTypes - 1>& Factories() {
    static PArray<TCardAIFactory, 0, kGameTypes - 1> factories;
    return factories;
}

bool matchStarts = true;
}  // namespace

void TAbstractCardAIImpl::karte_bewegt(int32_t, int32_t, int32_t) {}

bool TAbstractCardAIImpl::SaveState(const std::string&) {
    return true;
}

bool TAbstractCardAIImpl::LoadState(const std::string&) {
    return true;
}

void TAbstractCardAIImpl::MakeMove() {
    Log("plays random KI");
    RandomAIMove(false);
}

void TAbstractCardAIImpl::Log(const std::string& message) const {
    Trace(name_ + ": " + message);
}

TAIPlayer::TAIPlayer(int32_t seat, bool logNow) : seat_(seat) {
    if (logNow) LogCreated();
}

void TAIPlayer::LogCreated() const {
    Log(ClassText() + " created");
}

void TAIPlayer::Log(const std::string& message) const {
    const std::string name = (seat_ >= 1 && seat_ <= kMaxSeats) ? cg.seatNames[seat_] : std::string();
    Trace(name + "(" + std::to_string(seat_) + "): " + message);
}

TCardAIFactory& CardAIFactory(int gameType) {
    return Factories()[gameType];
}

void CardAIMatchStarts() {
    matchStarts = true;
}

void CreateCardAIs(bool replace) {
    const int type = cg.gameType;
    if (type < 0 || type >= kGameTypes) return;
    const TCardAIFactory& f = Factories()[type];
    if (!f.create) return;
    auto& reg = Registry();
    const bool fresh = replace || matchStarts;
    matchStarts = false;
    for (auto it = reg.begin(); it != reg.end(); ++it)
        if ((*it)->IsForGame(static_cast<uint8_t>(type))) {
            // Within a running match the existing object stays, and with it whatever it remembers.
            if (!fresh) return;
            (*it)->Cleanup();
            reg.erase(it);
            break;
        }
    // The factory may read SeatCount while it builds its players, so the count is changed only
    // around the call and put back on both the normal and the throwing path.
    const int saved = SeatCount;
    if (f.seatCount > 0) SeatCount = f.seatCount;
    std::unique_ptr<TAbstractCardAIImpl> obj;
    try {
        obj = f.create();
    } catch (...) {
        SeatCount = saved;
        throw;
    }
    SeatCount = saved;
    if (obj) reg.push_back(std::move(obj));
}

void CleanupCardAIs() {
    auto& reg = Registry();
    for (auto& obj : reg) obj->Cleanup();
    reg.clear();
    matchStarts = true;
}

TAbstractCardAIImpl* GetCardAIByType(int gameType) {
    for (auto& obj : Registry())
        if (obj->IsForGame(static_cast<uint8_t>(gameType))) return obj.get();
    return nullptr;
}

int CardAICount() {
    return static_cast<int>(Registry().size());
}
