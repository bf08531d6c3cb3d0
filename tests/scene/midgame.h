// A Zurizud table in the middle of a hand, set up directly: four seats with their hands, the
// stock, the discard pile and a few meld groups on the meld pile, laid out for the view in force.
#ifndef ZZ_TESTS_SCENE_MIDGAME_H
#define ZZ_TESTS_SCENE_MIDGAME_H

#include <cstdint>
#include <memory>
#include <string>

class TQLXApplication;

// The framework with a window of width x height in the wide-screen layout, the shadow effect and
// the reflection on, its fonts, frame pictures and surfaces loaded; without GL when none is made.
std::unique_ptr<TQLXApplication> MakeWideTableApp(int width, int height);

// Resets controller and table and deals the mid-game position (seat 1 on turn, cards at rest).
void SetupMidGameTable();
// A late hand at six seats in three teams (1 and 4, 2 and 5, 3 and 6): every seat holds cards, and
// the meld pile holds melds of every kind on both sides (plain sets, sets with a two or a joker,
// natural, mixed and long canastas, the red threes), enough of them to fill several rows.
void SetupSixSeatMeldTable();
// Names the seats and shows their labels, name plates and a speech bubble of seat 4.
void ShowMidGameLabels();
// Loads the environment (table set `table`, room `room`) and publishes it to the drawing.
void LoadSceneEnvironment(TQLXApplication& app, int table, int room);
// The main menu's ten cards started on fixed paths (the random source seeded with `seed`), as
// InitMenuScene staggers them.
void StartMenuCardsFrom(uint32_t seed);
// Writes the current back buffer as a PNG (a name ending ".png") or a binary PPM; false when the
// file cannot be written.
bool WriteFrameImage(const std::string& path, int width, int height);

#endif
