/*
 * Turns what a seat says into recordings to queue and a speech bubble to show. TSCReader reads the
 * phrase lists of the voices when it is built; PlayVoice draws a phrase from it for comment codes
 * and cuts other texts into pieces itself. Each piece is mapped from seat to voice and from text
 * to a file name, then queued. If a voice is still busy, the bubble text of a spoken line is
 * handed to the queue instead of being shown at once. PlayVoiceWithNumbers follows the same path
 * for lines whose numbers NumberPieces spells out. The reader has to be put into SCReader() before
 * comment codes yield a phrase.
 */
#include "core/voicelines.h"

#include <cmath>
#include <fstream>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/soundcontainer.h"
#include "framework/gametypes.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "platform/paths.h"
#include "platform/ticks.h"

// Overwritten by the TSCReader constructor with the game type it was built for.
uint8_t FeaturedGameType = 4;

// Returns a reference to the pointer, so the reader is installed by assigning to the result. It is
// null until then, which PlayVoice treats as an empty phrase.
TSCReader*& SCReader() {
    static TSCReader* r = nullptr;
    return r;
}

TVoiceServices& VoiceServices() {
    static TVoiceServices s;
    return s;
}

namespace {
// The service wins over the application's folder, and the current directory is the last resort, so
// the voices can be found before an application exists.
std::string ProgramFolder() {
    const TVoiceServices& sv = VoiceServices();
    if (sv.ProgramFolder)
        return sv.ProgramFolder();
    if (const TQLXApplication* app = QLXApp(); app && !app->programFolder.empty())
        return app->programFolder;
    return plat::CurrentDirectory();
}

void Log(const std::string& text) {
    if (TQLXApplication* app = QLXApp())
        app->WriteProtocol(text);
}

// A seat without an entry of its own speaks with the voice of its own number: seat 3 with
// voices[3] at 0 uses voice 3. Seats outside 1 to 8 also come back unchanged, so the result may be
// a voice that PickVariant turns down.
int SeatVoice(int seat) {
    if (seat >= 1 && seat <= 8 && cg.voices[seat] != 0)
        return cg.voices[seat];
    return seat;
}

std::string VoicePath(const std::string& name, int voice) {
    return ProgramFolder() + "/data/sound/" + std::to_string(voice) + "/" + name + ".wav";
}

// A recording is named by one file of its voice folder: a NUL byte would cut the name where the
// file is looked up, and a path separator would lead out of the folder.
bool VoiceNameRefused(const std::string& text) {
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the
    // string would end before it.
    return text.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
}

// The name as the protocol log can hold it.
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}
}  // namespace

// True when the comment code is not used by game type f. Types 9 and 18 use every code, and codes
// outside the listed ranges belong to all games. Code 21, for example, is kept for type 4 and
// skipped for type 5.
bool VoiceCodeSkipped(int code, int f) {
    if (f == 18 || f == 9)
        return false;
    if (code == 10)
        return f != 0;
    if (code == 11)
        return f != 14;
    if (code >= 14 && code <= 19)
        return f != 1;
    if (code >= 20 && code <= 22)
        return !(f == 0 || f == 3 || f == 4 || f == 14);
    if (code >= 23 && code <= 26)
        return f != 16;
    if (code >= 34 && code <= 38)
        return f != 1;
    if (code >= 39 && code <= 41)
        return f != 15;
    return false;
}

// Expects, for every code in order, a label, its variants and an empty token that closes the list.
// "label#a#b##" gives the tokens label, a, b and an empty one: three are read and the count
// becomes 2. Since the codes are told apart by position alone, one lost "#" shifts everything
// behind it.
TSCReader::TSCReader(const std::string& programFolder, uint8_t featured) {
    FeaturedGameType = featured;
    for (int voice = 1; voice <= 6; ++voice) {
        const std::string file = programFolder + "/data/sound/" + std::to_string(voice) + "/codes.txt";
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            if (TQLXApplication* app = QLXApp())
                app->MessageText("SCReader.Create: Datei " + file + " dont exist!", "", false);
            // A voice without its list is passed over; the others are still read.
            continue;
        }
        // The lines joined with CR LF after each; tokens end at each "#", line breaks stay in them.
        std::string text, line;
        while (std::getline(in, line)) {
            // The file is opened in binary mode, so getline leaves the CR of a CR LF ending.
            // Removing it makes both kinds of line ending yield the same text.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            text += line + "\r\n";
        }
        std::vector<std::string> tokens;
        size_t from = 0;
        for (size_t at; (at = text.find('#', from)) != std::string::npos; from = at + 1)
            tokens.push_back(text.substr(from, at - from));
        tokens.push_back(text.substr(from));
        size_t next = 0;
        // Past the end it hands out empty tokens, so a file that stops early leaves the remaining
        // codes with empty lists instead of reading beyond the vector.
        auto take = [&]() { return next < tokens.size() ? tokens[next++] : std::string(); };
        for (int code = kFirstCode; code <= kLastCode; ++code) {
            take();  // the label
            int read = 0;
            for (int k = 1; k <= kVariants; ++k) {
                const std::string token = take();
                // Names are stored even for skipped codes and are cut to 64 bytes. The closing
                // empty token is stored too, which is why the count below is one less than the
                // number read.
                names[voice][code][k] = token.substr(0, 64);
                ++read;
                if (token.empty())
                    break;
            }
            const bool skipped = VoiceCodeSkipped(code, featured);
            // This pass only reports; it changes no name. Left out are names too short to be a
            // recording, the bare "%?", which stands for the spoken text itself, and names
            // starting with X.
            for (int k = 1; k <= read; ++k) {
                const std::string& n = names[voice][code][k];
                if (skipped || n.size() < 2 || n == "%?" || n[0] == 'X')
                    continue;
                std::string name, path;
                // When no form of the name has a file, path holds the last form tried, and that is
                // the one the log line below names.
                VoiceFileForVoice(n, voice, name, path);
                if (path.empty()) {
                    Log("SCReader.Create(" + std::to_string(voice) + "." + std::to_string(code) + "." +
                        std::to_string(k) + "): the name \"" + Printable(n) +
                        "\" is refused: it holds a NUL byte or a path separator");
                    continue;
                }
                if (!plat::FileExists(path)) {
                    // One line per missing recording; the line stays silent.
                    ++missingRecordings;
                    Log("SCReader.Create(" + std::to_string(voice) + "." + std::to_string(code) + "." +
                        std::to_string(k) + "): " + path + " dont exist.");
                }
            }
            counts[voice][code] = skipped ? 0 : read - 1;
        }
    }
}

int TSCReader::Count(int voice, int code) const {
    if (voice < 1 || voice > 6 || code < kFirstCode || code > kLastCode)
        return 0;
    return counts[voice][code];
}

// The empty string is static so that the returned reference stays valid for numbers out of range.
const std::string& TSCReader::Name(int voice, int code, int variant) const {
    static const std::string none;
    if (voice < 1 || voice > 6 || code < kFirstCode || code > kLastCode || variant < 1 || variant > kVariants)
        return none;
    return names[voice][code][variant];
}

// Draws a variant at random but not the one drawn last for the same voice and code. Seats that
// share a voice share this memory as well.
std::string TSCReader::PickVariant(int code, int voice) {
    if (voice < 1 || voice > 6) {
        if (TQLXApplication* app = QLXApp())
            app->ShowNotice("Error: Ung" + std::string("\xfc") + "ltiger Sound (" + std::to_string(voice) + "." +
                                std::to_string(code) + ")",
                            "");
        return std::string();
    }
    if (code < kFirstCode || code > kLastCode)
        return std::string();
    const int n = counts[voice][code];
    // The count is 0 for an empty list and for a code skipped in this game. The first entry is
    // then returned, which is empty in the first case but may hold a phrase in the second.
    if (n <= 0)
        return names[voice][code][1];
    int v = Random(n) + 1;
    // A repeat moves on to the next variant and wraps round: with n = 3 and both v and the last
    // draw at 3, 3 % 3 + 1 gives 1. With a single variant the loop could never end, hence the test
    // for n >= 2.
    if (n >= 2)
        while (v == last[voice][code])
            v = v % n + 1;
    last[voice][code] = static_cast<int8_t>(v);
    return names[voice][code][v];
}

// Builds the file name for a text, one byte at a time. The plain form turns "%, ja" into "_ja",
// since the percent sign and the comma vanish and the space becomes an underscore. With strip, in
// games that do not keep marks, the comma and space right after a leading "%" go as well, giving
// "ja".
std::string VoiceNormalizeName(const std::string& text, bool dropMarks, bool strip) {
    const bool keepMarks = CurrentGameEntries().Core.VoiceNamesKeepMarks;
    const size_t n = text.size();
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (strip) {
            if (keepMarks) {
                if (c == '\'')
                    continue;
            } else if (c == '!' || (c == '?' && i == n - 1 && i != 0 && (text[i - 1] == ' ' || text[i - 1] == '%')) ||
                       ((c == ' ' || c == ',') && text[0] == '%' && i < 3)) {
                continue;
            }
        }
        if (dropMarks && (c == '!' || c == '"' || c == ','))
            continue;
        // The cases are single-byte Latin-1 codes, such as 0xE4 for "ä". The cast is needed
        // because a signed char would hold them as negative values and match none of them.
        switch (static_cast<unsigned char>(c)) {
            case ' ':
            case '\'':
            case '-':
            case '.':
            case '?':
                out += '_';
                break;
            case '%':
            case ',':
                break;
            case 0xC4:
                out += "Ae";
                break;
            case 0xE4:
                out += "ae";
                break;
            case 0xD6:
                out += "Oe";
                break;
            case 0xF6:
                out += "oe";
                break;
            case 0xDC:
                out += "Ue";
                break;
            case 0xFC:
                out += "ue";
                break;
            case 0xE9:
                out += 'e';
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string VoiceFilePath(const std::string& name, int seat) {
    return VoicePath(name, SeatVoice(seat));
}

// Tries three spellings in order: the plain form, the one without marks and the stripped one. The
// first with an existing file wins. If none exists, name and path keep the third form, so a
// non-empty path does not prove that there is a recording; only a refused text gives an empty one.
void VoiceFileForVoice(const std::string& text, int voice, std::string& name, std::string& path) {
    if (VoiceNameRefused(text)) {
        // No file: the line stays silent (its text may still show in the bubble).
        name.clear();
        path.clear();
        return;
    }
    static const bool kForms[3][2] = {{false, false}, {true, false}, {false, true}};
    for (const auto& f : kForms) {
        name = VoiceNormalizeName(text, f[0], f[1]);
        path = VoicePath(name, voice);
        if (plat::FileExists(path))
            return;
    }
}

void VoiceFileFor(const std::string& text, int seat, std::string& name, std::string& path) {
    VoiceFileForVoice(text, SeatVoice(seat), name, path);
}

namespace {
std::string PathFor(const std::string& text, int seat) {
    std::string name, path;
    VoiceFileFor(text, seat, name, path);
    return path;
}

// Queues a recording to be spoken. A line without its recording stays silent; the protocol log
// names the file, so that a text a game speaks but the voices lack is found.
void QueueRecording(TSoundContainer* sc, const std::string& path, std::string& followUp, int seat, int code) {
    // followUp is the caller's own string, not a copy, so all pieces of one line are queued with
    // the same variable.
    if (!sc)
        return;
    if (!plat::FileExists(path))
        Log("PlayVoice: missing recording " + path);
    sc->QueueVoice(path, followUp, seat, code);
}

// "x.wav" becomes "x_.wav".
std::string UnderscoreBeforeExtension(const std::string& path) {
    // A path too short to hold the extension, such as the empty one of a refused name, comes back
    // unchanged.
    return path.size() >= 4 ? path.substr(0, path.size() - 4) + "_" + path.substr(path.size() - 4) : path;
}

void ShowBubble(const std::string& text, int seat, bool keep) {
    TQLXApplication* app = QLXApp();
    const TVoiceServices& sv = VoiceServices();
    if (!app || seat < 0 || seat > 10 || !sv.PanelDialog || !sv.BubbleElement)
        return;
    const int d = sv.PanelDialog(), e = sv.BubbleElement(seat);
    if (d <= 0 || e <= 0)
        return;
    app->SetElementText(d, e, 0, text);
    app->SetVisible(d, e, true);
    TBubbleTimer& t = cg.gs.bubbles[seat];
    if (t.state == kBubbleArmed && t.dialog > 0 && t.element > 0)
        app->SetVisible(t.dialog, t.element, false);
    const TControllerServices& cs = CtlServices();
    int time = cs.ReplyDelay ? cs.ReplyDelay() : 0;
    // Once the human player is out, the display time is divided by the game's speed factor: 1500
    // at factor 2 becomes 750. A factor of zero or less leaves the time alone.
    if (const TGameEntries& entries = CurrentGameEntries(); entries.HumanEliminated && entries.HumanEliminated()) {
        const double f = entries.SpeedFactor ? entries.SpeedFactor() : 1.0;
        if (f > 0)
            time = static_cast<int>(std::nearbyint(time / f));
    }
    t.state = kBubbleArmed;
    t.startTick = static_cast<int32_t>(plat::GetTickCount());
    t.displayTime = time;
    t.dialog = static_cast<int16_t>(d);
    // With keep the sweep finds no element to hide.
    t.element = static_cast<int16_t>(keep ? 0 : e);
}
}  // namespace

// The kind decides how the text is cut up: 1 speaks it as one recording, 4 word by word, 100 and
// 101 are for game names, and any other kind from 10 up is a comment code for the reader. Kind 0
// queues nothing and shows its bubble without waiting for a running voice.
void PlayVoice(const std::string& text, int seat, int kind, bool keep) {
    TSoundContainer* sc = SoundContainer();
    bool hold = false;
    std::string followUp;
    if (kind >= 1 && sc && sc->VoiceBusy(0) != 0) {
        hold = true;
        followUp = text;
    }
    // A comment code travels with its recording, so the voice-line setting "comments only" can
    // let comments through.
    const int code = kind >= 10 && kind != 100 && kind != 101 ? kind : 0;
    // Captures followUp by reference, so the comment branch can still replace the bubble text
    // before it queues its first piece.
    auto queue = [&](const std::string& path) { QueueRecording(sc, path, followUp, seat, code); };
    std::string shown = text;
    if (kind == 1) {
        queue(PathFor(text, seat));
    } else if (kind == 4) {
        size_t from = 0;
        // Runs of spaces yield empty words, which are skipped. The last word sets at to the text's
        // size, so from ends one past it and stops the loop.
        while (from <= text.size()) {
            size_t at = text.find(' ', from);
            if (at == std::string::npos)
                at = text.size();
            if (at > from)
                queue(PathFor(text.substr(from, at - from), seat));
            from = at + 1;
        }
    } else if (kind == 100) {
        // A recording of the whole name is preferred. Without one, "Herzsolo" is spoken as "Herz_"
        // and "_solo"; a name with another ending queues nothing.
        const std::string path = PathFor(text, seat);
        if (plat::FileExists(path)) {
            queue(path);
        } else if (text.size() >= 4 && text.compare(text.size() - 4, 4, "solo") == 0) {
            queue(PathFor(text.substr(0, text.size() - 4) + "_", seat));
            queue(PathFor("_solo", seat));
        }
    } else if (kind == 101) {
        std::vector<std::string> parts;
        size_t from = 0;
        for (size_t at; (at = text.find('-', from)) != std::string::npos; from = at + 1)
            parts.push_back(text.substr(from, at - from));
        parts.push_back(text.substr(from));
        // The underscores tell apart recordings made for the start and the end of a name:
        // "Herz-Solo" queues "Herz_" and "_Solo", while a lone "Solo" becomes "_Solo".
        for (size_t i = 0; i < parts.size(); ++i) {
            std::string p = parts[i];
            if (p == "Solo" || p == "Wenz" || p == "Geier")
                p = "_" + p;
            if (i == 0 && parts.size() > 1)
                p += "_";
            queue(PathFor(p, seat));
        }
    } else if (kind >= 10) {
        std::string picked = SCReader() ? SCReader()->PickVariant(kind, SeatVoice(seat)) : std::string();
        // In such games a short phrase starting with X is neither spoken nor shown: clearing it
        // leaves nothing to queue, and hold keeps the bubble away.
        if (CurrentGameEntries().Core.HoldsXComments && !picked.empty() && picked[0] == 'X' && picked.size() <= 4) {
            picked.clear();
            hold = true;
        }
        shown = picked;
        // The "%" marks where the text goes into the phrase, and its place sets the speaking
        // order. With "% ja" and the text "Anna" the bubble reads "Anna ja" and Anna's recording
        // comes first; with "Hallo %" the phrase comes first.
        const size_t mark = picked.find('%');
        if (mark != std::string::npos)
            shown.replace(mark, 1, text);
        // A held-back bubble comes with the recording: it shows the phrase with the text put in,
        // as it would have shown now.
        if (hold)
            followUp = shown;
        std::string textPath = PathFor(text, seat);
        if (kind == 23 && picked.size() >= 2 && picked.compare(picked.size() - 2, 2, "%?") == 0)
            textPath = UnderscoreBeforeExtension(textPath);
        if (picked == "%?") {
            queue(UnderscoreBeforeExtension(textPath));
        } else if (mark == std::string::npos) {
            if (!picked.empty())
                queue(PathFor(picked, seat));
        } else if (mark == 0) {
            queue(textPath);
            // A phrase that is only "%" says the text alone: nothing of its own is recorded.
            if (picked.size() > 1)
                queue(PathFor(picked, seat));
        } else {
            queue(PathFor(picked, seat));
            queue(textPath);
        }
    }
    if (!hold && !SoundMuted())
        ShowBubble("?" + shown, seat, keep);
}

// Splits a number into the names of its recordings, in speaking order. 1945 gives nein, ntausend,
// n900, n5, nund, n40 in German and en1, enthousand, en900, en40, en5 in English. The sign is
// dropped, and remainders of zero are left out, so that "n0" is said for zero itself only.
std::vector<std::string> NumberPieces(long long n, bool english) {
    const std::string prefix = english ? "en" : "n";
    std::vector<std::string> out;
    const auto add = [&](const std::vector<std::string>& more) { out.insert(out.end(), more.begin(), more.end()); };
    if (n < 0)
        n = -n;
    if (n >= 1000) {
        // German says "eintausend", not "eins tausend".
        if (!english && n / 1000 == 1)
            out.push_back("nein");
        else
            add(NumberPieces(n / 1000, english));
        out.push_back(prefix + (english ? "thousand" : "tausend"));
        if (n % 1000 != 0)
            add(NumberPieces(n % 1000, english));
    } else if (n >= 100) {
        out.push_back(prefix + std::to_string(n / 100 * 100));
        if (n % 100 != 0)
            add(NumberPieces(n % 100, english));
    } else if (n >= 20) {
        // German says the ones first ("fünfundvierzig"), English the tens ("forty-five").
        const std::string tens = prefix + std::to_string(n / 10 * 10), ones = prefix + std::to_string(n % 10);
        if (n % 10 == 0)
            out.push_back(tens);
        else if (english)
            out.insert(out.end(), {tens, ones});
        else
            // "einundzwanzig": a one before "und" is "ein", not "eins".
            out.insert(out.end(), {n % 10 == 1 ? std::string("nein") : ones, prefix + "und", tens});
    } else {
        out.push_back(prefix + std::to_string(n));
    }
    return out;
}

// Speaks the phrase and then every number found in rest. Once there is a number, the words around
// it appear in the bubble only: "18 Punkte" adds just the pieces of 18. A rest without digits is
// spoken as one recording.
void PlayVoiceWithNumbers(const std::string& phrase, const std::string& rest, int seat) {
    const TQLXApplication* app = QLXApp();
    const bool english = app && app->texts.column == 2;
    std::vector<std::string> pieces{phrase};
    bool number = false;
    for (size_t i = 0; i < rest.size();) {
        if (rest[i] < '0' || rest[i] > '9') {
            ++i;
            continue;
        }
        size_t end = i;
        // Digits after the twelfth are passed over but still belong to this number, so they do not
        // start a new one. The limit also keeps n well within long long.
        long long n = 0;
        // The digits of one number (a few more would say nothing a player can follow).
        for (; end < rest.size() && rest[end] >= '0' && rest[end] <= '9'; ++end)
            if (end - i < 12)
                n = n * 10 + (rest[end] - '0');
        const std::vector<std::string> said = NumberPieces(n, english);
        pieces.insert(pieces.end(), said.begin(), said.end());
        number = true;
        i = end;
    }
    if (!number && !rest.empty())
        pieces.push_back(rest);
    const std::string shown = rest.empty() ? phrase : phrase + " " + rest;
    TSoundContainer* sc = SoundContainer();
    // A number said in part is worse than none: where the queue has no room for every piece, only
    // the phrase is said (the bubble still shows the whole line).
    if (sc && pieces.size() > sc->VoiceQueueRoom())
        pieces.resize(1);
    // As in PlayVoice, a busy voice means that the bubble text goes along with the recordings.
    // This has to be settled before the first piece is queued, or the line's own pieces could
    // count as the busy voice.
    bool hold = false;
    std::string followUp;
    if (sc && sc->VoiceBusy(0) != 0) {
        hold = true;
        followUp = shown;
    }
    for (const std::string& piece : pieces)
        QueueRecording(sc, PathFor(piece, seat), followUp, seat, 0);
    if (!hold && !SoundMuted())
        ShowBubble("?" + shown, seat, false);
}
