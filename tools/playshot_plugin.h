// What playshot's shared flow and one game's part of it say to each other. The shared flow walks
// the menus, the options' pages, the help, the results and the saved game; it offers each game's
// part the mouse, the answer buttons and the pictures (TPlayshotSeat). A game's part (TPlayshotGame)
// says in which phases its seat is asked, sets its options, plays its seat's turns and reports what
// the seat chose. The parts are listed by the names --game takes (PlayshotGameByName).
#ifndef ZZ_TOOLS_PLAYSHOT_PLUGIN_H
#define ZZ_TOOLS_PLAYSHOT_PLUGIN_H

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class Tglapp;
struct TGameDialogIds;
class TPlayshotGame;

// One move of seat 1: an answer button pressed, or a card clicked (pile 1 is seat 1's hand).
// Every game's script hands its choice over in this one form.
struct TSeatMove {
    bool press = false;  // press the answer button with the code `answer`
    int answer = 0;
    int pile = 0;  // else click card number `card` of this pile (0: no card)
    int card = 0;
    static TSeatMove Answer(int code) {
        TSeatMove m;
        m.press = true;
        m.answer = code;
        return m;
    }
    static TSeatMove Card(int card, int pile = 1) {
        TSeatMove m;
        m.pile = pile;
        m.card = card;
        return m;
    }
};

// The mouse, the answer buttons and the pictures as every game's part uses them. Frames are counted
// from the program's start; a game's part waits by moving `waitUntil` on.
class TPlayshotSeat {
public:
    TPlayshotSeat(Tglapp& app, bool autoPlay, uint32_t seed, int rounds, int gameType)
        : app(app), autoPlay(autoPlay), seed(seed), rounds(rounds), gameType(gameType) {}
    virtual ~TPlayshotSeat() = default;

    Tglapp& app;
    const bool autoPlay;  // the computer plays seat 1 (--auto 1)
    const uint32_t seed;
    const int rounds;    // the match's length as --rounds asks it
    const int gameType;  // the game type chosen by --game
    int seats = 0;       // the seat count set in the options (0: as they stand)
    int variant = 0;     // the game's variant (--variant): its button lies that many after the game's
    bool takePile = true;  // Zurizud's seat takes the discard pile where the computer player would
    bool trace = false;    // PLAYSHOT_TRACE: the script's steps on stderr
    bool quick = false;    // the seat clicks as soon as the table can take it (--quick 1)
    TPlayshotGame* game = nullptr;  // the game's part

    long frame = 0;      // the frames seen so far
    long waitUntil = 0;  // the script rests up to this frame
    std::string shot;    // a picture to take after this frame

    // What the seat did, printed after the match.
    int humanTurns = 0;
    int melds = 0, layOffs = 0;
    int pileTakes = 0, takeFaults = 0;
    int ignoredClicks = 0;
    int canastas = 0;  // canastas that appeared on the table

    // A click set up by Point: its frame (0: none) and spot; whether the last click awaits its check.
    long clickAt = 0;
    int px = 0, py = 0;
    bool clickPending = false;
    // The table in the middle of a deal: whether it was pictured, and the frame of its picture.
    bool midShot = false;
    long midShotAt = 0;

    bool Shown(int d) const;
    // An element of the dialog is still fading in or out (a page of tabs changing).
    bool Fading(int d) const;
    // The arrow of the list's dialog that moves it forward or back.
    int Arrow(int d, int list, bool forward) const;
    // A click on a dialog element: the mouse rests on it a few frames first, as a hand does, so
    // that the element sees the mouse over it before the button goes down.
    bool ClickOn(int dialog, int element, double down = 0.5, double across = 0.5);
    // The options' last step: the random source seeded (the deck is shuffled before the game seeds
    // it) and the start button clicked: true once it was.
    bool StartWith(int d, int startButton);

    // The answer button with this code, 0 when the prompt offers none.
    int AnswerWithCode(int code) const;
    // The answer button with this code pointed at and clicked: false when the prompt offers none.
    bool PressAnswer(int code);
    // Points at a spot, waits until the hover pick has seen it, then clicks there.
    void Point(int x, int y, int settle);
    // The click `Point` set up: none due, false; else true, and once its frame has come the click
    // is made and the table is given `settle` frames to answer it.
    bool ClickWhenDue(int settle);
    // Seat 1 is on turn with its prompt open and the table at rest.
    bool HumanToAct() const;
    // Whether the seat's script may act in this frame: not while it waits, not in automatic play,
    // not in the frame of a due click (made here, the table given `settle` frames), and only when
    // the seat is asked.
    bool SeatMayAct(int settle);

    // A point of hand card `slot` inside the window: a card whose lower part lies below the window's
    // edge is taken higher up (`v` how far down the card first).
    bool VisibleHandPoint(int slot, float v, double& x, double& y) const;
    // Points at a hand card of seat 1 and clicks it.
    bool ClickHandCard(int slot);
    // The seat's move made with the mouse: the answer button pressed, else the hand card pointed at
    // where the player sees it and clicked; the table is given ten frames. `game` names it in the trace.
    void MakeMove(const char* game, const TSeatMove& m);

    // The trick games' pictures whose frame has come: the table in the middle of a deal, and a
    // question's picture once its buttons have faded in.
    void TakeDueShots();
    // The picture of a prompt's first time once its buttons have faded in: true while it is
    // awaited, the seat's answer after it.
    bool PromptShotOnce(const char* name);
    // The table in the middle of a deal, once, when the seat is about to play its card into a
    // trick of two or more after three turns of its own (`ready`): true while it is awaited.
    bool MidShotOnce(bool ready);
    // A picture at a later frame (one at a time).
    void ShotAt(const std::string& name, long at) {
        pendingShot_ = name;
        pendingShotAt_ = at;
    }
    // The options' rounds list and seat count as the match asks them, automatic play switched on
    // (--auto), then start: true once the start button was clicked.
    bool StandardOptionsStep(int d, const TGameDialogIds& z, bool seatsListed);

private:
    int aimDialog_ = 0, aimElement_ = 0;
    std::set<std::string> promptShots_;  // the prompts pictured
    std::string pendingShot_;
    long pendingShotAt_ = -1;
};

// One game's part of playshot.
class TPlayshotGame {
public:
    virtual ~TPlayshotGame() = default;
    // Whether the game asks seat 1 in this phase besides the play's (4).
    virtual bool AsksInPhase(int phase) const { return phase == 4; }
    // Whether the options list the seat count (--seats is taken).
    virtual bool SeatsInOptions() const { return false; }
    // One frame of the options once their pages were pictured: true once the start button was clicked.
    virtual bool OptionsStep(TPlayshotSeat& s, int d, const TGameDialogIds& z) {
        return s.StandardOptionsStep(d, z, SeatsInOptions());
    }
    // Each frame of a deal on its way to the seats; `first` in the deal's first such frame.
    virtual void Dealing(TPlayshotSeat&, bool /*first*/) {}
    // One frame of the play.
    virtual void Play(TPlayshotSeat& s) = 0;
    // What the seat chose in the match, printed after it; nothing by default.
    virtual void Report() const {}
};

// The game's part for the name --game takes, null for a game without one. `gameType` is the game
// type the name stands for.
std::unique_ptr<TPlayshotGame> PlayshotGameByName(const std::string& name, int& gameType);

// The mouse and the keys through the platform's event queue, the path a player's input takes.
namespace playshot {
// The window pixel of the centre of a dialog element (or of a point `down` of its height from its
// top). across: where along the element (0 its left edge, 1 its right), or, above 1, that many
// dialog units in from its left edge (a check box's box).
bool ElementCentre(const Tglapp& app, int dialog, int element, int& x, int& y, double down = 0.5,
                   double across = 0.5);
void Move(int x, int y);
void Click(int x, int y);
void Key(int vk, int shift);
// Hand card `slot` of seat 1 is raised (selected).
bool Raised(int slot);
// A point on the part of a hand card the player sees: the next card covers its right side, so in a
// crowded hand the point lies between its left edge and the next card's.
bool HandCardPoint(int slot, double& x, double& y, float v = 0.8f);
}  // namespace playshot

#endif
