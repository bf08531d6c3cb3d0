// What the controller uses of the subsystems above and beside it: the shell, the sound, the
// card-table engine, the chips and the network game. The core may not include their headers, so
// each service is a function its owner installs at start-up. An unset service answers with the
// neutral value given beside it (no network game, no voice speaking, chips idle, ...).
#ifndef ZZ_CORE_CTLSERVICES_H
#define ZZ_CORE_CTLSERVICES_H

#include <cstdint>
#include <functional>
#include <string>

#include "core/cards.h"
#include "core/pile.h"

// A move record received from another machine (kind CGINPUT): the move code byte, the two
// numbers and the card-list text, as the network object decodes them from its 244 bytes.
struct TNetMoveInput {
    uint8_t code = 0;
    int32_t a = 0;
    int32_t b = 0;
    std::string cardList;
};

// The network game as the controller sees it. Nothing is a network game until the network
// object installs IsNetGameActive.
struct TNetGameHooks {
    std::function<bool()> IsNetGameActive;                // false
    std::function<bool()> IsActingHost;                   // false
    std::function<bool(int seat, bool silence)> SeatGone;  // false
    std::function<bool()> RecoveryRunning;                // false
    std::function<int()> PendingRecovery;                 // 0
    std::function<bool()> MoveTimerRunning;               // false
    std::function<void(int mode)> StartMoveTimer;
    std::function<void()> StopMoveTimer;         // clears the move-timer flag
    std::function<int(bool announce)> MoveTimerWarning;  // -1: no timer; 100: time is up
    std::function<bool()> HasQueuedInput;                 // false
    std::function<bool(TNetMoveInput& input)> PopQueuedInput;  // false: nothing taken
    std::function<bool()> FirstWindowOpen;                // false
    // The host: sends the move last taken from the queue on to the other guests, once the game
    // has accepted it (a refused move travels no further).
    std::function<void()> RelayAcceptedInput;
    // The host: watches the turn of a seat (turn names the prompt); true once a remote seat has
    // owed its move past the table's limit and a grace, and for the rest of that seat's turn.
    std::function<bool(int seat, int64_t turn, bool remote)> RemoteTurnOverdue;  // false
    std::function<bool(int seat)> PlaysForSeat;  // false: the host is playing this remote seat's turn
    // A guest: the next queued move is one the host made for the own seat.
    std::function<bool()> OwnMoveQueued;  // false
    // Sends a local move; for kind 1 with the card set.
    std::function<void(int kind, int a, int b, const THand* cards)> SendInput;
    std::function<void(bool noWriteBack)> NetSortCurrentHand;
    // Parses a card-list text into a hand; false for a text that is not one.
    std::function<bool(const std::string& text, THand& cards)> DecodeCardList;
    std::function<bool()> ChatVisible;  // false
    // The computer level of a local seat in the network game's seat table (the seat's network
    // number must lie in 1..8); 0 when it has none.
    std::function<int(int localSeat)> SeatAILevel;
    std::function<void()> OpenChatInput;
};

struct TControllerServices {
    TNetGameHooks net;

    // Shell: environment settings (0 when unset).
    std::function<int()> StepDelay;        // ms between game steps
    std::function<int()> ReplyDelay;       // ms; twice it before a computer move for seat 1
    std::function<int()> CardSizeChoice;   // 1 gives the smaller cards
    std::function<int16_t()> DealMode;     // the first 16-bit environment value
    std::function<bool()> AutoHelp;        // show the inner help by itself
    std::function<int16_t()> ReadKeptSetting;  // the setting kept from selection to start
    std::function<void(int16_t value)> WriteKeptSetting;
    std::function<void()> SetKSize;
    std::function<void(bool flag)> LoadEnv;
    std::function<void()> ShowInnerHelp;
    // Moves a hint that shows off the answer buttons just laid out (the hint comes up while the
    // prompt is built, before its buttons have their places).
    std::function<void()> PlaceInnerHelp;
    // The games' options dialogs: the voice list entry, the computer-level entry and the name
    // field of the dialog of a game type (1, 3 and "" when unset).
    std::function<int(int gameType)> OptionsVoiceEntry;
    std::function<int(int gameType)> OptionsLevelEntry;
    std::function<std::string(int gameType)> OptionsPlayerName;

    // Sound: non-zero while the seat's voice line speaks (seat 0: any; it also starts the next
    // queued line when none speaks).
    std::function<int(int seat)> VoiceBusy;

    // Chips.
    std::function<bool()> ChipsIdle;  // true
    std::function<void()> ClearChips;
    // The chip stacks in a saved game's 256-byte chip block, and back after a load.
    std::function<void(uint8_t* block)> SaveChipStacks;
    std::function<void(const uint8_t* block)> RestoreChipStacks;
    // Whether a saved block of the chip stacks can be laid out (unset: every block can).
    std::function<bool(const uint8_t* block)> CheckChipStacks;

    // The meld games.
    std::function<void()> RebuildMeldGroups;
    // Resets the slot value of every meld-pile slot whose mark byte is clear.
    std::function<void()> ResetMeldSlotValues;
    std::function<int()> PanelBaseOffset;  // Zurizud and Rommé: their own base; unset: the default

    // Tutorial.
    std::function<bool()> TutorialGate;  // true: play goes on
    std::function<void()> TutorialSetPlayerNames;
    std::function<void()> TutorialFixOptions;

    // Framework switches of the shell's debug options: the computer also plays seat 1 in a
    // network game (false).
    std::function<bool()> AutoPlay;
    // Seeds the random source from the clock at game selection; unset: the real clock. Runs with
    // a fixed seed replace it.
    std::function<void()> SeedFromClock;

    // Card-table engine.
    std::function<void(bool newGame)> SetupTableLayout;
    std::function<void(int seat)> PlaceSeatAnchor;  // GetSeatAnchor into both anchor records
    std::function<void(int mode)> PositionDealerCards;
    // May the player choose this card (the engine's answer with its overrides); unset: the
    // current game's table hook, else true.
    std::function<bool(const TCardSlot& slot)> GameCardSelectable;
    std::function<void()> ClearTableMarks;  // mark bytes of every pile and slot, engine globals
    // Cards are in flight: the game's own step waits for them (false).
    std::function<bool()> CardsFlying;

    // Inner help: loads a topic file, asks for a chapter.
    std::function<void(const std::string& name)> LoadInnerHelp;
    std::function<bool(int code)> HasInnerHelpChapter;  // false
};

TControllerServices& CtlServices();

// The engine's GameCardSelectable, or the current game's hook without an engine.
bool CardSelectable(const TCardSlot& slot);

#endif
