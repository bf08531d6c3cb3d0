// Diagnostics of the network object (the protocol log, the status summary, a record's debug text),
// its calls into the dialogs, and the treatment of texts that come from other players.
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "net/netz.h"
#include "platform/ticks.h"

namespace {

std::string Cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

}  // namespace

// The static lives inside the function, so it exists by the first call whatever the order of
// static initialisation. Callers get a reference and can set the hook through it; until then it is
// empty, which counts as off.
std::function<bool()>& PrivateGamesOn() {
    static std::function<bool()> on;
    return on;
}

// A complete tag spans 12 characters, brackets included: "Bob<0123456789>" has open 3 and close
// 14, so "Bob" remains. Without that closing bracket, a later colon ends the cut and stays itself:
// "Bob<0123:x" becomes "Bob:x". With neither, the name is returned unchanged.
std::string StripPrivateTag(const std::string& name) {
    if (!(PrivateGamesOn() && PrivateGamesOn()()))
        return name;
    const size_t open = name.find('<');
    if (open == std::string::npos)
        return name;
    std::string s = name;
    const size_t close = s.find('>');
    const size_t colon = s.find(':');
    if (close != std::string::npos && close == open + 11)
        s.erase(open, 12);
    else if (colon != std::string::npos && open < colon)
        s.erase(open, colon - open);
    return s;
}

std::string MaskPrivateTag(const std::string& name) {
    // Whether private games are on or not: a log line never shows what could be a key.
    std::string s = name;
    // Stars replace characters one for one, so the length stays the same and the search can go on
    // at open + 1.
    for (size_t open = s.find('<'); open != std::string::npos; open = s.find('<', open + 1)) {
        if (open + 11 < s.size() && s[open + 11] == '>')
            for (size_t i = open; i <= open + 11; ++i)
                s[i] = '*';
        // A tag that a field cut short: everything from its bracket on.
        else if (open + 11 >= s.size() && s.find('>', open) == std::string::npos)
            for (size_t i = open; i < s.size(); ++i)
                s[i] = '*';
    }
    // Catches an opening bracket the loop left alone because enough text follows it:
    // "Bob<0123:hello there" becomes "Bob*****:hello there".
    const size_t open = s.find('<');
    const size_t colon = s.find(':');
    if (open != std::string::npos && colon != std::string::npos && open < colon)
        for (size_t i = open; i < colon; ++i)
            s[i] = '*';
    return s;
}

std::string BlankControlCodes(std::string text) {
    // The cast matters where char is signed: bytes from 128 up would be negative there, compare
    // below 32 and be blanked.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    return text;
}

// Control bytes become a hex escape, so a line feed (10) is written as \x0A. The backslash is
// doubled so that text which merely looks like an escape stays distinguishable from a real one.
// Bytes from 128 up pass unchanged.
std::string EscapeLogText(const std::string& line) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(line.size());
    for (char ch : line) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 32 || c == 127) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += ch;
        }
    }
    return out;
}

void TNetz::Note(const std::string& call) {
    // The oldest entry goes before the new one is added, which keeps the list at 200 at most.
    if (uiCalls.size() >= 200)
        uiCalls.erase(uiCalls.begin());
    uiCalls.push_back(call);
}

void TNetz::Event(int code, const std::string& text) {
    Note("event " + std::to_string(code) + (text.empty() ? "" : " " + text));
    const bool internet = ui.InternetGame && ui.InternetGame();
    // The network object's own part of an event; the dialogs do the rest.
    if (code == 3) {
        isHost = false;
        isClient = false;
        if (!internet)
            phase = 0;
    }
    // Decided before the dialogs are called, since their handler may change the phase. The player
    // info goes out only after they have handled the event.
    const bool joined = code == 1 && phase <= 1;
    if (joined) {
        timerRunning = false;
        countdownRunning = false;
    }
    if (ui.NetEvent)
        ui.NetEvent(code, text);
    if (joined)
        SendPlayerInfo(false, 0);
}

void TNetz::Message(int code) {
    Note("message " + std::to_string(code));
    if (ui.NetMessage)
        ui.NetMessage(code);
}

void TNetz::Log(const std::string& line) {
    // The status text is renewed with each log call, even when there is neither a sink nor an
    // application to write the line.
    BuildStatusText();
    // Lines carry texts of peers: each is written as exactly one line of the log.
    const std::string escaped = EscapeLogText(line);
    try {
        if (logSink)
            logSink(escaped);
        else if (TQLXApplication* app = QLXApp())
            app->WriteProtocol(escaped);
    } catch (...) {
        // A log that cannot be written must not end a socket event.
    }
}

void TNetz::LogRecord(const std::string& prefix, const TNetRecord& r) {
    // Masking works on a copy, field by field, before formatting. The formatted line has colons of
    // its own ahead of the text, which would defeat the rule that masks from a bracket up to the
    // first colon.
    TNetRecord masked = r;
    masked.text = MaskPrivateTag(masked.text);
    masked.sender = MaskPrivateTag(masked.sender);
    Log(prefix + RecordToText(masked));
}

void TNetz::BuildStatusText() {
    std::string s = "[";
    s += isHost ? "Host" : "Client";
    // The range test must come first: ownSeat is used as an index into slots.
    if (ownSeat >= 1 && ownSeat <= kNetSeats && slots[ownSeat].substitute)
        s += "(E)";
    s += " ." + std::to_string(ownSeat) + "] syncs:" + std::to_string(allSynced) + "\r\r";
    static const char* const kWords[] = {"computer", "client", "host", "", "disconnect", ""};
    for (int i = 1; i <= seatSlots && i <= kNetSeats; ++i) {
        if (i > 1)
            s += "\r";
        const int local = NetToLocalSeatFor(i, ownSeat, cg.seatCount);
        s += "." + std::to_string(i) + "(" + std::to_string(local) + ") ";
        if (slots[i].state <= 5)
            s += kWords[slots[i].state];
        if (slots[i].substitute)
            s += " (E)";
    }
    if (IsInternetSession()) {
        s += IsActingHost() ? "\rCHEF!\r" : "\rnochef.\r";
    } else if (isHost) {
        s += "cachecount: " + std::to_string(checker.cachedCount) + "\r";
    } else {
        // One reading serves both checks, so they judge the same moment.
        const uint32_t now = plat::GetTickCount();
        s += "CHECKER:\r";
        s += checker.FirstWindowOpen(now) ? "ERRRRRRRRRROR!!\r" : "NO-Error\r";
        s += checker.SecondWindowOpen(now) ? "error2...........!!\r" : "..\r";
    }
    statusText = s;
}

void TNetz::ShowStatusLine(const std::string& text) {
    // The line is kept for any object, but only the one Netz() returns may write to the
    // application's display. The statusText shown is the one last built; it is not renewed here.
    statusLine = text;
    if (this != Netz())
        return;
    if (TQLXApplication* app = QLXApp())
        app->SetInfoText(statusLine + "\r\r" + statusText + "\r\r");
}

std::string TNetz::RecordToText(const TNetRecord& r) const {
    // The degree sign as a single byte in Windows-1252.
    const std::string deg(1, '\xB0');
    std::string s = NetKindName(r.kind);
    if (r.kind == nkInput)
        s += "[]";
    s += ",  z" + deg + ":" + std::to_string(r.data[0]) + ",  i" + deg + ":" + std::to_string(r.valueA) +
         ",  i^:" + std::to_string(r.valueB);
    if (!r.text.empty())
        s += ",  s:" + r.text;
    if (!r.sender.empty())
        s += ",  sht:" + r.sender;
    s = Cut(s, 255);
    // Shorter texts are taken whole, and the two dots follow in either case.
    const std::string head12 = r.text.substr(0, 12) + "..";
    // Known sub-kinds replace the general line built above; others keep it.
    if (r.kind == nkInfoPush) {
        switch (r.sub) {
            case ipChecksum:
                s = "_CHECKSUM: " + r.text + " (" + r.sender + ", " + std::to_string(r.data[0]) + ")";
                break;
            case ipBlockMsg:
                s = "_BLOCKMSG";
                break;
            case ipPlayerInfo:
                s = "_PLAYERINFO: " + r.text + " " + r.sender;
                break;
            case ipGameInfo:
                s = "_SPIELINFO: " + head12;
                break;
            case ipWelcome:
                s = "_UNIINFO:" + head12;
                break;
            case ipPile:
                s = "_STAPEL(" + std::to_string(r.valueA) + "): " + head12;
                break;
            case ipTimeLimit:
                s = "_TL:" + std::to_string(r.data[0]);
                break;
            case ipKick:
                s = "_KICK:" + std::to_string(r.data[0]);
                break;
            case ipDropped:
                s = "_DROPPED(" + std::to_string(r.valueA) + ")";
                break;
            default:
                break;
        }
    } else if (r.kind == nkStatusPush) {
        if (r.sub == spGameStart)
            s = "_GAMESTART: " + head12;
        if (r.sub == spDisconnect)
            s = "_DISCONECT(" + std::to_string(r.valueA) + ")";
    } else if (r.kind == nkSynchronize && r.sub == syState) {
        // The seat indexes the data bytes only when it is one.
        const int p = r.valueA;
        // Refused records are logged through here too, so valueA may be outside the seats. For
        // seat 3 the state is read from data[3] and the flag from data[12], as StoreSyncReport
        // does.
        const bool seat = p >= 1 && p <= kNetSeats;
        s = "_STATE(" + std::to_string(p) + "): " + (seat ? std::to_string(r.data[p]) : std::string("?")) +
            " alls:" + (seat ? (r.data[9 + p] != 0 ? "TRUE" : "FALSE") : "?") + " cs:" + r.text;
    }
    // The special forms were built after the first cut and can carry whole fields, so the limit is
    // applied again.
    return Cut(s, 255);
}
