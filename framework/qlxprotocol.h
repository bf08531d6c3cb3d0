// The protocol log as seen from below the application object: the card tools and the games' rule
// books write their consistency lines through it, so that they link without the application, its
// window and its drawing. While an application runs, its log takes the lines; otherwise they go
// nowhere, as they did before when no application existed.
#ifndef ZZ_FRAMEWORK_QLXPROTOCOL_H
#define ZZ_FRAMEWORK_QLXPROTOCOL_H

#include <string>

// Writes one line to the running application's protocol log. Never throws: a log that cannot be
// written must not stop the game as well.
void ProtocolLine(const std::string& text);

// Where the lines go; the application object installs its own log here when it is created.
extern void (*ProtocolLineSink)(const std::string& text);

#endif
