// What the games' registrations give their slots as plain figures, without the rest of the games:
// for a case that plays a game type with a fake game, or lays out a game's table, and stands in for
// the game's other entries itself.
#ifndef ZZ_TESTS_SUPPORT_GAMEFIGURES_H
#define ZZ_TESTS_SUPPORT_GAMEFIGURES_H

#include <functional>
#include <vector>

#include "core/controller.h"
#include "core/k12.h"
#include "core/results.h"
#include "core/tutorial.h"
#include "games/canasta/canasta.h"
#include "games/games.h"

// Registers every game, lets `keep` copy what it wants of each game type's slots, clears the slots
// and lets `give` put it back. The registration installs more than the slots: the meld hooks and
// Zurizud's services are put back as they were.
template <typename Keep, typename Give>
void KeepFromRegistration(Keep keep, Give give) {
    const TK12Hooks meldHooks = K12Hooks();
    const TCanastaServices canasta = CanastaServices();
    RegisterGames();
    for (int gt = 0; gt < kGameTypes; ++gt)
        keep(gt);
    ClearGameSlots();
    K12Hooks() = meldHooks;
    CanastaServices() = canasta;
    for (int gt = 0; gt < kGameTypes; ++gt)
        give(gt);
}

// Gives every game's slot, and nothing else of the game, the figures its registration fills for the
// shared results, standings and score texts, for the answer panel and its icons, for the core's
// helpers and for the network table's deck (how the shared code treats that game type), and with
// `layouts` its table layout as well (its figures and touches).
inline void UseGameFigures(bool layouts = false) {
    std::vector<TResultFigures> results(kGameTypes);
    std::vector<TAnswerPanelLayout> panels(kGameTypes);
    std::vector<TCoreFigures> cores(kGameTypes);
    std::vector<std::function<void(const TPlaceIcon&)>> icons(kGameTypes);
    std::vector<TTableLayout> tables(kGameTypes);
    std::vector<TGameEntries> net(kGameTypes);
    KeepFromRegistration(
        [&](int gt) {
            results[gt] = GameResultHooks(gt).Figures;
            panels[gt] = GameEntries(gt).Panel;
            cores[gt] = GameEntries(gt).Core;
            icons[gt] = GameEntries(gt).PlaceTableIcons;
            const TGameEntries& e = GameEntries(gt);
            net[gt].NetOwnDeck = e.NetOwnDeck;
            net[gt].NetStandingsWait = e.NetStandingsWait;
            net[gt].NetDeckHolds = e.NetDeckHolds;
            net[gt].LeftSeatMark = e.LeftSeatMark;
            if (layouts)
                tables[gt] = TableHooks(gt).Layout;
        },
        [&](int gt) {
            GameResultHooks(gt).Figures = results[gt];
            GameEntries(gt).Panel = panels[gt];
            GameEntries(gt).Core = cores[gt];
            GameEntries(gt).PlaceTableIcons = icons[gt];
            TGameEntries& e = GameEntries(gt);
            e.NetOwnDeck = net[gt].NetOwnDeck;
            e.NetStandingsWait = net[gt].NetStandingsWait;
            e.NetDeckHolds = net[gt].NetDeckHolds;
            e.LeftSeatMark = net[gt].LeftSeatMark;
            if (layouts)
                TableHooks(gt).Layout = tables[gt];
        });
}

// Gives every game's lesson rows, and nothing else of its lessons, the figures its registration
// fills for the lesson engine: its lesson texts' lines, the seats its lessons name, its fixed hand.
inline void UseLessonFigures() {
    std::vector<TLessonFigures> lessons(kGameTypes);
    KeepFromRegistration([&](int gt) { lessons[gt] = TutorialGameRows(gt).Figures; },
                         [&](int gt) {
                             TutorialGameRows(gt) = TTutorialGameRows();
                             TutorialGameRows(gt).Figures = lessons[gt];
                         });
}

// The figures and the table layouts of every game.
inline void UseGameLayouts() {
    UseGameFigures(true);
}

#endif
