// The program-wide state of the controller, the card table, the meld groups and Zurizud, put back
// to its start: the controller and the table emptied, every service table unset.
#ifndef ZZ_TESTS_SUPPORT_GLOBALS_H
#define ZZ_TESTS_SUPPORT_GLOBALS_H

#include <memory>

class Tglapp;

void ResetGameAndTableState();

// The cards on the table; pile 14 does not count, it only mirrors the last card laid.
int TableCardTotal();

// The real main form without a window: the table engine and the games registered, card flights
// instant, the German texts and messages loaded and every dialog built.
std::unique_ptr<Tglapp> HeadlessMainForm();

#endif
