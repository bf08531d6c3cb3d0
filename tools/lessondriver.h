// Walks a lesson through the real main form without a window: starts it from the lesson dialog,
// runs frames, presses "next" whenever the panel offers it and makes the player's moves a waiting
// section expects. The moves stand in the lesson file as comments that the program skips:
//   "/> take 11"          take from a pile (its top card, or the whole pile)
//   "/> select 108208"    choose hand cards by card code (suit digit, two rank digits)
//   "/> answer 82"        press the answer with that code
//   "/> layoff 12 308"    add the chosen cards to the meld holding that card
//   "/> pick 12 308"      take that card from a pile (Schwimmen's middle)
//   "/> discard 308"      play that hand card
//   "/> draw 3 107"       draw that card from seat 3's hand
// in the text of the section they belong to. The snapshot generator uses the same walk and saves
// the table where the lesson loads a snapshot and at every text a step back can return to.
#ifndef ZZ_TOOLS_LESSONDRIVER_H
#define ZZ_TOOLS_LESSONDRIVER_H

#include <functional>
#include <map>
#include <string>
#include <vector>

class Tglapp;

struct TLessonWalkResult {
    bool ended = false;  // the lesson ran to its end
    int frames = 0;
    int sectionsSeen = 0;
    std::vector<std::string> problems;   // missing snapshots, moves that could not be made, stalls
    std::vector<std::string> snapshots;  // written by the generator
};

// Readies a main form built without a window as the program does at a first start: texts,
// dialogs and the option dialogs' presets, which a lesson's game reads its options from.
void StartLessonForm(Tglapp& app);

// The player's moves by section index, read from the raw lesson file.
std::map<int, std::vector<std::string>> LessonPlayerMoves(const std::string& fileText);

// Makes one of the player's moves (the "/>" syntax above); false with a reason when it cannot.
bool LessonPlayerMove(const std::string& move, std::string& why);

// menuGame: the game as the menu names it (gtCanasta, gtRomme, gtGinRummy, gtSchnapsen,
// gtSechsundsechzig, gtWar, gtOldMaid, gtMauMau, gtSchwimmen, gtJass); lesson 1..5.
// snapshotFolder: empty walks with the delivered snapshots; otherwise the snapshots are written
// there. tick advances the clock by one frame's time.
TLessonWalkResult WalkLesson(Tglapp& app, int menuGame, int lesson, const std::string& snapshotFolder,
                             const std::function<void()>& tick, bool trace = false);

#endif
