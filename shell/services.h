// Small services of the main form that many places ask: whether a network game runs and how to
// leave it, the large table layout, the machine-key reader, the codec markers of the install step,
// and the places where the subsystems still to come plug into the event sink.
#ifndef ZZ_SHELL_SERVICES_H
#define ZZ_SHELL_SERVICES_H

#include <functional>
#include <string>

class TQLXApplication;

// What the event sink and the services use of the network game object and the lobby client. The
// network code installs these when it exists; until then nothing is a network game.
struct TNetShellHooks {
    std::function<bool()> SessionSetup;  // the session-setup flag
    std::function<int()> State;          // 2 while a game runs
    std::function<void(bool quiet)> CloseHost;
    std::function<void(bool quiet)> CloseClient;
    std::function<void()> SetLeaving;  // the quiet-close flag before CloseClient
    std::function<void(const std::string& text)> SendChat;
    std::function<void()> SubmitChatInput;
    std::function<void()> OpenChatInput;
    std::function<void()> CloseChatInput;
    std::function<bool()> InternetGame;  // the controller's internet-game flag
    std::function<void(int action)> LobbyListAction;
};
TNetShellHooks& NetShellHooks();

// What the event sink uses of the sound container, the chip animation and the help container,
// installed by them when they exist.
struct TShellSubsystemHooks {
    std::function<void(int effect, int a, int b)> PlayEffect;
    std::function<void(bool restart)> SelectMusic;
    std::function<void()> CloseMusic;  // stops and closes an open music player
    std::function<void()> ClickChip;   // a click on the chip under the mouse
    std::function<void()> ShowHelpTopicAgain;
    std::function<void()> FreeAll;  // the sound container, help containers, network objects
};
TShellSubsystemHooks& ShellSubsystems();

// The program's network game object with the hooks through which the controller and the shell
// reach it; its sockets bind the address the settings store names under the program's key
// ("BindAddress", empty: every interface). Free closes every socket.
void CreateNetGameObject();
void FreeNetGameObject();

// A network game runs: the network object holds the host or the client role.
bool IsNetGameActive();
// A network game runs or one is being set up.
bool IsNetSessionOpen();
// Back from a network game to local play (nothing to leave outside one).
void LeaveNetGame(TQLXApplication& app);
// The table always uses the enlarged layout.
inline bool UseLargeLayout() {
    return true;
}

// A value under the machine key of the settings store: "-" when it exists but is empty, "" when it
// does not exist or cannot be read.
std::string ReadMachineKeyString(const std::string& keyPath, const std::string& valueName);
// The install step: an empty marker file data/<name>.nui for each codec component that the
// settings store records as present. Music is decoded by the program itself, so nothing is
// registered or unregistered.
void RecordOggRegistration();

#endif
