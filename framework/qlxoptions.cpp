// Dialog state files (".dco"), the framework's option files, and whole dialog records.
//
// A .dco file is one stream of fields: "*|<dialog>|", then per element ">|<n>|<enabled>|<visible>|
// <caption>|<checked>|<edit mark>|<SelIndex>|<TopIndex>|<entries>|" followed by each entry and "<",
// and a closing "|". Texts are written whole; the three separators and the escape character are
// written as "%" and two hex digits, so a typed "|" cannot shift the fields after it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "framework/qlxapp.h"
#include "framework/qlxdialogio.h"
#include "platform/paths.h"

namespace {

std::string EscapeField(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '|' || c == '<' || c == '>' || c == '%') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A "%" not followed by two hex digits is taken as it stands, as older files wrote it.
std::string UnescapeField(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A signed decimal number within the 16-bit range.
bool ParseInt16(const std::string& s, int16_t& value) {
    if (s.empty() || s.size() > 7)
        return false;
    size_t i = 0;
    bool negative = false;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i >= s.size())
        return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    if (negative)
        v = -v;
    if (v < -32768 || v > 32767)
        return false;
    value = static_cast<int16_t>(v);
    return true;
}

// Writes a whole file beside its final name and renames it over the old one, so that a crash or
// a full disk never leaves half a file behind.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos)
        plat::MakeDirectories(path.substr(0, slash));
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool ReadStateFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The longest text an element's caption holds and shows: a short one stands in the element, a
// longer one in pieces of the string container, at least four reserved, each followed by the end
// mark, and read back six pieces at most.
size_t ElementTextCapacity(const TQLXElement& E) {
    const int block = std::max<int>(E.blockSize, 4);
    const int pieces = std::min(6, E.pairedTexts ? block / 2 : block);
    return std::max<size_t>(kInlineTextLength, static_cast<size_t>(pieces) * kContainerTextLength);
}

std::string Shorten(const std::string& s) {
    return s.size() > 20 ? s.substr(0, 20) + "..." : s;
}

}  // namespace

int TQLXApplication::FirstProgramDialog() const {
    if (input.graphicsDialog >= 1)
        return input.graphicsDialog + 1;
    int last = 0;
    for (int d :
         {dlg.errorDialog, dlg.messageDialog, dlg.firstPanel, dlg.hintDialog, dlg.overlayDialog, input.toolsDialog})
        last = std::max(last, d);
    return last + 1;
}

// --- .dco files ------------------------------------------------------------------------------

void TQLXApplication::WriteDialogFile(int dialog, const std::string& fileName) {
    const TQLXDialog* D = Dialog(dialog);
    if (!D)
        return;
    // Graphics preset by a command-line switch stay out of the file until the user applies his.
    if (dialog == input.graphicsDialog && input.graphicsFromCommandLine && !input.graphicsApplied)
        return;
    // The index of state files.
    const std::string settings = programFolder + "/data/settings";
    plat::MakeDirectories(settings);
    try {
        AppendLine(settings + "/indexes.txt", fileName + " <= " + D->name);
    } catch (const std::exception&) {
        WriteProtocol("Cannot write " + settings + "/indexes.txt");
    }
    // One record per element.
    std::string out = "*|" + std::to_string(dialog) + "|";
    for (int n = 1; n <= D->elementCount; ++n) {
        const TQLXElement& E = D->El(n);
        out += ">|" + std::to_string(n) + "|";
        out += E.enabled ? "1|" : "0|";
        out += E.visible ? "1|" : "0|";
        // A password or key never reaches a file.
        out += (E.secret ? std::string() : EscapeField(GetElementText(dialog, n))) + "|";
        out += E.checked ? "1|" : "0|";
        out += E.editMark ? "1|" : "0|";
        out += std::to_string(E.SelIndex) + "|";
        out += std::to_string(E.TopIndex) + "|";
        const int entries = E.secret ? 0 : std::max<int>(E.Stringscount, 0);
        out += std::to_string(entries) + "|";
        for (int k = 1; k <= entries; ++k)
            out += EscapeField(GetListString(dialog, n, k)) + "<";
        out += "|";
    }
    if (!MayReplaceFile(fileName))
        WriteProtocol("The state file " + fileName + " was refused and is not written over");
    else if (!ReplaceFile(fileName, out))
        WriteProtocol("Cannot write the state file " + fileName);
}

bool TQLXApplication::LoadDialogFile(int dialog, const std::string& fileName, int page) {
    TQLXDialog* D = Dialog(dialog);
    if (!D)
        return false;
    std::string bytes;
    // Read the file; fields that do not fit are skipped with a log line.
    if (!plat::FileExists(fileName) || !ReadStateFile(fileName, bytes))
        return false;
    // A damaged file is read as far as it is sound; the caller keeps a copy before shut-down
    // writes over it.
    bool damaged = false;
    const auto skipped = [&](int k, const char* field, const std::string& value) {
        WriteProtocol("State file " + fileName + ": element " + std::to_string(k) + ", " + field + " \"" +
                      Shorten(value) + "\" skipped");
        damaged = true;
    };
    // A record is ">" and its fields, each read up to its bar, then its list entries, each up to
    // its "<", then a closing bar. It goes to the element its own number names, so a record that
    // breaks (a hand-typed separator in a text) costs that record alone: reading goes on at the
    // next ">" that starts a record.
    // Reading stops once the dialog's element count of records has been read: a file of far more
    // records is not read on to its end.
    int records = 0;
    size_t at = bytes.find('>');
    while (at != std::string::npos && records < D->elementCount) {
        size_t pos = at + 1;
        const auto field = [&](std::string& out) {
            const size_t bar = bytes.find('|', pos);
            if (bar == std::string::npos)
                return false;
            out = bytes.substr(pos, bar - pos);
            pos = bar + 1;
            return true;
        };
        // Fields: "", number, enabled, visible, caption, checked, edit mark, SelIndex, TopIndex, count.
        std::vector<std::string> f(10);
        bool whole = true;
        for (std::string& one : f)
            whole = whole && field(one);
        int16_t number = 0, entries = 0;
        whole = whole && f[0].empty() && ParseInt16(f[1], number) && ParseInt16(f[9], entries);
        // A negative list count costs the list alone: no entry follows, the record's fields stand.
        const bool negativeList = whole && entries < 0;
        for (int e = 0; whole && e < entries; ++e) {
            const size_t end = bytes.find('<', pos);
            whole = end != std::string::npos;
            pos = end + 1;
        }
        std::string closing;
        whole = whole && field(closing) && closing.empty();
        if (!whole) {
            if (ParseInt16(f[1], number))
                skipped(number, "record", "damaged");
            else
                WriteProtocol("State file " + fileName + ": a damaged record at byte " + std::to_string(at) +
                              " skipped");
            damaged = true;
            at = bytes.find('>', at + 1);
            continue;
        }
        at = bytes.find('>', pos);
        ++records;
        const int k = number;
        if (negativeList)
            skipped(k, "list count", f[9]);
        if (k < 1 || k > D->elementCount) {
            // More records than elements is a file of another build, not a damage.
            if (k < 1)
                skipped(k, "record", f[1]);
            continue;
        }
        TQLXElement& E = D->El(k);
        if (page != 0 && E.tabNumber != page)
            continue;
        E.enabled = f[2] == "1" ? 1 : 0;
        E.visible = f[3] == "1" ? 1 : 0;
        if (E.kind == ekEdit && !E.secret) {
            // The text is cut to what the field can hold and show: its maximum length, and never
            // more than its caption's pieces in the string container take.
            std::string text = UnescapeField(f[4]);
            const size_t limit =
                std::min(E.visibleRows > 0 ? static_cast<size_t>(E.visibleRows) : 20, ElementTextCapacity(E));
            if (text.size() > limit) {
                skipped(k, "text beyond the field's length", text.substr(limit));
                text.resize(limit);
            }
            SetElementText(dialog, k, 0, text);
        }
        E.checked = f[5] == "1" ? 1 : 0;
        int16_t value = 0;
        if (ParseInt16(f[7], value))
            E.SelIndex = value;
        else
            skipped(k, "SelIndex", f[7]);
        if (E.kind != ekLabel) {
            if (ParseInt16(f[8], value)) {
                E.TopIndex = value;
                // The entry button shows the spinner list's caption: keep it with the entry.
                if (E.kind == ekSpinnerList && value >= 1 && value <= E.Stringscount)
                    E.caption = GetListString(dialog, k, value).substr(0, kInlineTextLength);
            } else {
                skipped(k, "TopIndex", f[8]);
            }
        }
    }
    return damaged;
}

void TQLXApplication::SaveDialogStates() {
    const std::string folder = programFolder + "/data/settings";
    plat::MakeDirectories(folder);
    // A fresh index.
    if (!ReplaceFile(folder + "/indexes.txt", std::string()))
        WriteProtocol("Cannot write " + folder + "/indexes.txt");
    // One file per program dialog.
    for (int n = FirstProgramDialog(); n <= dlg.count; ++n)
        WriteDialogFile(n, folder + "/di_" + std::to_string(n) + ".dco");
}

void TQLXApplication::LoadDialogStates() {
    const std::string folder = programFolder + "/data/settings";
    for (int n = FirstProgramDialog(); n <= dlg.count; ++n) {
        if (std::find(input.notRestored.begin(), input.notRestored.end(), n) != input.notRestored.end())
            continue;
        const std::string& name = dlg.list[static_cast<size_t>(n)].name;
        if (!name.empty() && name[0] == '#')
            continue;
        const std::string file = folder + "/di_" + std::to_string(n) + ".dco";
        if (LoadDialogFile(n, file, 0))
            KeepRefusedFile(file, "damaged records");
    }
}

// --- Refused files -----------------------------------------------------------------------------

bool TQLXApplication::KeepRefusedFile(const std::string& path, const std::string& why) {
    const std::string kept = plat::KeepAside(path);
    if (kept.empty()) {
        // Without a kept copy it must not be replaced by what this run holds instead.
        if (std::find(protectedFiles.begin(), protectedFiles.end(), path) == protectedFiles.end())
            protectedFiles.push_back(path);
        WriteProtocol(path + " refused (" + why + "); no copy can be kept, so it is not written this run");
        return false;
    }
    WriteProtocol(path + " refused (" + why + "); kept as " + kept);
    keptFiles.push_back(kept);
    return true;
}

bool TQLXApplication::MayReplaceFile(const std::string& path) const {
    return std::find(protectedFiles.begin(), protectedFiles.end(), path) == protectedFiles.end();
}

void TQLXApplication::ShowKeptFilesNotice() {
    if (keptFiles.empty())
        return;
    std::string text = GetFragment("f_fileskept");
    for (size_t i = 0; i < keptFiles.size(); ++i) {
        const std::string& kept = keptFiles[i];
        const bool inFolder = kept.compare(0, programFolder.size() + 1, programFolder + "/") == 0;
        text += (i == 0 ? " " : ", ") + (inFolder ? kept.substr(programFolder.size() + 1) : kept);
    }
    keptFiles.clear();
    ShowNotice(text, "");
}

// --- Option files ------------------------------------------------------------------------------

namespace {
// The option files live in the framework folder once it holds qlxopt.dco, otherwise in the
// program folder itself.
std::string OptionFolder(const TQLXApplication& app) {
    const std::string quellux = app.programFolder + "/data/quellux";
    return plat::FileExists(quellux + "/qlxopt.dco") ? quellux : app.programFolder;
}
}  // namespace

void TQLXApplication::SaveOptionFiles() {
    const std::string folder = OptionFolder(*this);
    if (input.toolsDialog >= 1 && input.toolsDialog <= dlg.count)
        WriteDialogFile(input.toolsDialog, folder + "/qlxopt.dco");
    if (input.graphicsDialog >= 1 && input.graphicsDialog <= dlg.count)
        WriteDialogFile(input.graphicsDialog, folder + "/qlxgraph.dco");
}

void TQLXApplication::LoadOptionFiles() {
    const std::string folder = OptionFolder(*this);
    if (input.toolsDialog >= 1 && input.toolsDialog <= dlg.count)
        if (LoadDialogFile(input.toolsDialog, folder + "/qlxopt.dco", 0))
            KeepRefusedFile(folder + "/qlxopt.dco", "damaged records");
    if (input.graphicsDialog >= 1 && input.graphicsDialog <= dlg.count)
        if (LoadDialogFile(input.graphicsDialog, folder + "/qlxgraph.dco", 0))
            KeepRefusedFile(folder + "/qlxgraph.dco", "damaged records");
}

// --- Whole dialog records ----------------------------------------------------------------------

bool TQLXApplication::SaveDialogRecord(int dialog, const std::string& fileName) {
    const TQLXDialog* D = Dialog(dialog);
    if (!D)
        return false;
    TQLXDialog copy = *D;
    for (TQLXElement& E : copy.elements)
        if (E.secret)
            E.caption.clear();
    const std::vector<uint8_t> bytes = WriteDialogRecord(copy);
    if (!ReplaceFile(fileName, std::string(bytes.begin(), bytes.end()))) {
        WriteProtocol("Cannot write the dialog record " + fileName);
        return false;
    }
    return true;
}

bool TQLXApplication::LoadDialogRecord(int dialog, const std::string& fileName) {
    TQLXDialog* D = Dialog(dialog);
    if (!D)
        return false;
    std::string bytes;
    if (!ReadStateFile(fileName, bytes))
        return false;
    // What never leaves memory stays as it is live: the key fields and their texts, the frame
    // corners (the draw callbacks are kept by the reader).
    const TQLXDialog live = *D;
    std::string why;
    if (!ReadDialogRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *D, &why)) {
        WriteProtocol("Dialog record " + fileName + " refused: " + why);
        return false;
    }
    D->headerStyle = live.headerStyle;
    for (size_t i = 0; i < D->elements.size(); ++i) {
        // An element's place in the string container belongs to this run: the container is not
        // in the file, and a block number or size from it would let the element read and write
        // the texts of other elements. Its caption, hint and third text are read from its own
        // block, as the dialog was built.
        TQLXElement& E = D->elements[i];
        const TQLXElement& L = live.elements[i];
        if (E.textBlock != L.textBlock || E.blockSize != L.blockSize || E.pairedTexts != L.pairedTexts) {
            if (E.textBlock != 0 || E.blockSize != 0)
                WriteProtocol("Dialog record " + fileName + ": element " + std::to_string(i + 1) +
                              " keeps its own texts (text block " + std::to_string(E.textBlock) + "/" +
                              std::to_string(E.blockSize) + " of the file not taken)");
            E.textBlock = L.textBlock;
            E.blockSize = L.blockSize;
            E.pairedTexts = L.pairedTexts;
        }
        if (!live.elements[i].secret)
            continue;
        D->elements[i].secret = 1;
        D->elements[i].caption = live.elements[i].caption;
    }
    return true;
}
