// The chat list's lines and the countdown text of the network game dialog.
#ifndef ZZ_NET_NETCHAT_H
#define ZZ_NET_NETCHAT_H

#include <functional>
#include <string>
#include <vector>

// A chat line as the network game dialog's list shows it: at most two lines, broken at the last
// blank before the line is full (or inside a word that fills it), the second ending in ".." when
// it is still too wide. `width` measures one character in the list's text units.
std::vector<std::string> WrapChatListLine(const std::string& text, const std::function<float(char)>& width);

// "Spiel startet in 4 Sek." for a countdown of s seconds (the fragments of the current language).
std::string CountdownText(int seconds);
// Shows the countdown in the network game dialog; -1 hides it.
void ShowCountdownText(int seconds);

#endif
