// The chips in the neutral hooks of the controller, the card-table engine and the tutorial.
#include "core/ctlservices.h"
#include "core/tutorial.h"
#include "games/casino/chips.h"
#include "table/glu.h"
#include "table/glu_draw.h"

void InstallChipServices() {
    TControllerServices& sv = CtlServices();
    sv.ChipsIdle = [] { return !ChipQueue() || ChipQueue()->CheckIdle(); };
    sv.ClearChips = [] {
        if (ChipQueue())
            ChipQueue()->Clear();
    };
    sv.SaveChipStacks = [](uint8_t* block) { SaveChipStacks(block); };
    sv.RestoreChipStacks = [](const uint8_t* block) { RestoreChipStacks(block); };
    sv.CheckChipStacks = [](const uint8_t* block) { return ChipStacksBlockValid(block); };
    TFlightServices& fl = FlightServices();
    fl.IsChipGame = [] { return IsChipGame(); };
    fl.AnimateChips = [] {
        if (!ChipQueue() || !IsChipGame())
            return;
        ChipQueue()->Animate();
        // The gone chips leave their piles every frame, so that the queue can report the stacks
        // as settled.
        RemoveGoneChips();
    };
    TSceneHooks& sc = SceneHooks();
    sc.IsChipGame = [] { return IsChipGame(); };
    sc.DrawChips = [](int pass) { DrawChips(pass); };
    sc.SetHoverStack = [](int name) {
        if (ChipQueue())
            ChipQueue()->SetHoverStack(name, false);
    };
    TutorialServices().SetupChipStacks = [](int stack, int keep) {
        if (IsChipGame())
            SetupChipStacks(stack, keep);
    };
}

void InstallChipGameAtFullSpeed(void (*registerGame)()) {
    InstallTableEngine();
    CreateChipQueue();
    ChipQueue()->Clear();
    InstallChipServices();
    ChipGameHooks().AnimationSpeed = [] { return 6; };
    ChipGameHooks().GameSpeed = [] { return 6; };
    registerGame();
    InstantFlights = true;
}
