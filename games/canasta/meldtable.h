// The meld-group container as the card table sees it: the table's lay moves, flights and layout
// reach the one container through these hooks. Zurizud and Rommé install them when they register.
#ifndef ZZ_GAMES_CANASTA_MELDTABLE_H
#define ZZ_GAMES_CANASTA_MELDTABLE_H

// Connects the card table's meld-container hooks, the container's view and exchange-flight hooks
// and the controller's rebuild of the groups to the container `k12`.
void InstallMeldGroups();

#endif
