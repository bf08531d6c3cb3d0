// The games playshot plays, by the names --game takes: a new game adds its part's file and a row here.
#include <cstring>

#include "core/controller.h"
#include "framework/gametypes.h"
#include "tools/playshot_plugin.h"

// The table below needs only these declarations, not the games' headers. Each function must be
// defined outside an anonymous namespace with the same name and parameters, or the link fails.
std::unique_ptr<TPlayshotGame> MakeBlackjackPlayshot();
std::unique_ptr<TPlayshotGame> MakeCanastaPlayshot();
std::unique_ptr<TPlayshotGame> MakeDoppelkopfPlayshot();
std::unique_ptr<TPlayshotGame> MakeGoFishPlayshot();
std::unique_ptr<TPlayshotGame> MakeHeartsPlayshot();
std::unique_ptr<TPlayshotGame> MakeJassPlayshot();
std::unique_ptr<TPlayshotGame> MakeMauMauPlayshot();
std::unique_ptr<TPlayshotGame> MakeOldMaidPlayshot();
std::unique_ptr<TPlayshotGame> MakePokerPlayshot();
std::unique_ptr<TPlayshotGame> MakeRummyPlayshot();
std::unique_ptr<TPlayshotGame> MakeSchafkopfPlayshot();
std::unique_ptr<TPlayshotGame> MakeSchnapsenPlayshot();
std::unique_ptr<TPlayshotGame> MakeSchwimmenPlayshot();
std::unique_ptr<TPlayshotGame> MakeSkatPlayshot();
std::unique_ptr<TPlayshotGame> MakeWarPlayshot();

namespace {
struct TPlayshotEntry {
    const char* name;  // as --game takes it: the game's internal name
    int gameType;      // 0: the type of that internal name
    std::unique_ptr<TPlayshotGame> (*make)();
};

// Names that differ only in the game type share a maker, as "rummy" and "ginrummy" do. A row with
// 0 relies on its name being a known internal name; the others carry their type themselves.
const TPlayshotEntry kGames[] = {
    {"canasta", 0, MakeCanastaPlayshot},
    {"rummy", 0, MakeRummyPlayshot},
    {"ginrummy", 0, MakeRummyPlayshot},
    {"schnapsen", 0, MakeSchnapsenPlayshot},
    {"66", 0, MakeSchnapsenPlayshot},
    {"war", 0, MakeWarPlayshot},
    {"oldmaid", 0, MakeOldMaidPlayshot},
    {"gofish", 0, MakeGoFishPlayshot},
    {"hearts", 0, MakeHeartsPlayshot},
    {"crazyeights", 0, MakeMauMauPlayshot},
    {"schwimmen", 0, MakeSchwimmenPlayshot},
    {"schafkopf", 0, MakeSchafkopfPlayshot},
    {"jass", 0, MakeJassPlayshot},
    {"doppelkopf", 0, MakeDoppelkopfPlayshot},
    {"blackjack", 0, MakeBlackjackPlayshot},
    {"17und4", gtSiebzehnUndVier, MakeBlackjackPlayshot},
    {"skat", 0, MakeSkatPlayshot},
    {"poker", gtPoker, MakePokerPlayshot},
};
}  // namespace

// Compares the names exactly, case included, and takes the first row that matches. The caller owns
// the part it gets, a new one with fresh counters on each call.
std::unique_ptr<TPlayshotGame> PlayshotGameByName(const std::string& name, int& gameType) {
    for (const TPlayshotEntry& e : kGames)
        if (name == e.name) {
            gameType = e.gameType != 0 ? e.gameType : GameTypeByInternalName(name);
            return e.make();
        }
    // An unknown name gives null and leaves gameType as the caller set it, so test the pointer
    // before using either.
    return nullptr;
}
