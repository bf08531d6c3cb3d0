// The program-wide state of the controller, the card table, the meld groups and Zurizud, put back
// to its start: the controller and the table emptied, every service table unset.
#ifndef ZZ_TESTS_SUPPORT_GLOBALS_H
#define ZZ_TESTS_SUPPORT_GLOBALS_H

void ResetGameAndTableState();

// The cards on the table; pile 14 does not count, it only mirrors the last card laid.
int TableCardTotal();

#endif
