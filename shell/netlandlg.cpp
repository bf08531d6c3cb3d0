/*
 * Finds tables on the local network and carries the player's pick back into the address dialog. A
 * search yields descriptions and addresses in matching order: the descriptions fill the list box,
 * while the addresses stay in one static vector. The chosen row indexes that vector, so the two
 * must keep the same order until the player picks.
 */
#include "shell/netlandlg.h"

#include "framework/qlxapp.h"
#include "net/netlan.h"
#include "net/netz.h"
#include "platform/settings.h"
#include "shell/diagcreate.h"
#include "shell/names.h"
#include "shell/netevents.h"
#include "shell/netgamedlg.h"

namespace {

std::vector<std::string>& Addresses() {
    static std::vector<std::string> addresses;
    return addresses;
}

constexpr int kScanMs = 3000;

}  // namespace

const std::vector<std::string>& LanGameAddresses() {
    return Addresses();
}

void InstallLanDiscovery() {
    TNetz* n = Netz();
    if (!n)
        return;
    TLanDiscovery& lan = LanDiscovery();
    std::string broadcast;
    if (plat::ReadSetting(std::string("\\SOFTWARE\\Olmira\\") + kProgramName, "BroadcastAddress", broadcast) &&
        !broadcast.empty())
        lan.broadcastAddress = broadcast;
    // The failure flag is cleared before the start because SearchLanGames reads it to choose the
    // TCP probe.
    n->ui.StartResponder = [] {
        LanDiscovery().failed = false;
        LanDiscovery().StartUDP(true, true);
    };
    n->ui.StopResponder = [] { LanDiscovery().StopUDP(); };
}

void SearchLanGames(TQLXApplication& app) {
    const TShellDialogs& s = ShellDialogs();
    TLanDiscovery& lan = LanDiscovery();
    std::vector<std::string> descriptions;
    std::vector<std::string>& addresses = Addresses();
    const bool scanned = lan.ScanLanGames(descriptions, addresses, "", kScanMs);
    // The probe needs all three conditions; a scan that returns false with no descriptions goes
    // straight to message 103.
    if (scanned && descriptions.empty() && lan.failed) {
        // Datagrams cannot be used here: ask the machines around this one over TCP instead.
        app.SetElementText(s.netJoin, s.netJoinStatus, 0, app.GetFragment("f_netzprobe"));
        std::vector<std::string> candidates;
        AddSubnetCandidates(candidates);
        lan.ProbeHostsForGames(descriptions, addresses, candidates, kScanMs);
    }
    if (descriptions.empty()) {
        ShowNetMessage(app, 103);
        return;
    }
    ShowLanGames(app, descriptions);
}

void ShowLanGames(TQLXApplication& app, const std::vector<std::string>& descriptions) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.netGames;
    app.ClearList(d, s.netGamesList, true);
    // AddString takes no dialog id and works on the current dialog, so that is switched for the
    // filling and then put back.
    const int previous = app.dlg.current;
    app.SetCurrentDialog(d);
    for (const std::string& line : descriptions)
        app.AddString(s.netGamesList, line, 0);
    if (previous > 0)
        app.SetCurrentDialog(previous);
    app.SetSelIndex(d, s.netGamesList, 1);
    app.SetTopIndex(d, s.netGamesList, 0);  // a list box's top index counts from 0
    NetDialogSetIdle(app, app.GetFragment("f_netzgefunden"));
    app.OpenDialog(d);
}

void JoinChosenLanGame(TQLXApplication& app) {
    const TShellDialogs& s = ShellDialogs();
    // Rows count from 1: row 1 gives index 0, and a selection of 0 gives -1, which only closes the
    // list.
    const int index = app.GetSelIndex(s.netGames, s.netGamesList) - 1;
    app.CloseDialog(s.netGames);
    if (index < 0 || index >= static_cast<int>(Addresses().size()))
        return;
    app.SetElementText(s.netJoin, s.netJoinHost, 0, " " + Addresses()[static_cast<size_t>(index)]);
    // The address must be in its field first, since "Verbinden" with an empty one starts another
    // search.
    app.Raise(s.netJoin, app.ElementByCaption(s.netJoin, "Verbinden"));
}
