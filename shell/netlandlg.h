// The address dialog's search for tables on the local network and the list of what it found.
#ifndef ZZ_SHELL_NETLANDLG_H
#define ZZ_SHELL_NETLANDLG_H

#include <string>
#include <vector>

class TQLXApplication;

// The host's answers to scans while its waiting room is open, and the broadcast address from the
// settings store (value "BroadcastAddress"; 255.255.255.255 when it is not set).
void InstallLanDiscovery();
// "Verbinden" with an empty address: the scan (or, when datagrams cannot be used, the TCP probe of
// the addresses around the own one); network message 103 when nothing answered, else the list of
// "Spiele im Netzwerk" filled and opened.
void SearchLanGames(TQLXApplication& app);
// That list filled with the descriptions found, the first chosen, and opened.
void ShowLanGames(TQLXApplication& app, const std::vector<std::string>& descriptions);
// "!Teilnehmen" of that list: the chosen table's address into the address field and "Verbinden".
void JoinChosenLanGame(TQLXApplication& app);
// The addresses of the last search, at the places of their descriptions.
const std::vector<std::string>& LanGameAddresses();

#endif
