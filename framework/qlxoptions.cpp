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

std::vector<std::string> SplitFields(const std::string& record) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t bar = record.find('|', start);
        if (bar == std::string::npos) {
            fields.push_back(record.substr(start));
            return fields;
        }
        fields.push_back(record.substr(start, bar - start));
        start = bar + 1;
    }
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
    if (!ReplaceFile(fileName, out))
        WriteProtocol("Cannot write the state file " + fileName);
}

void TQLXApplication::LoadDialogFile(int dialog, const std::string& fileName, int page) {
    TQLXDialog* D = Dialog(dialog);
    if (!D)
        return;
    std::string bytes;
    // Read the file; fields that do not fit are skipped with a log line.
    if (!plat::FileExists(fileName) || !ReadStateFile(fileName, bytes))
        return;
    const auto skipped = [&](int k, const char* field, const std::string& value) {
        WriteProtocol("State file " + fileName + ": element " + std::to_string(k) + ", " + field + " \"" +
                      Shorten(value) + "\" skipped");
    };
    // Every ">" starts an element record (texts carry theirs escaped), so a damaged record
    // cannot disturb the ones after it.
    size_t at = bytes.find('>');
    int k = 0;
    while (at != std::string::npos && k < D->elementCount) {
        const size_t next = bytes.find('>', at + 1);
        const std::string record = bytes.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        at = next;
        k += 1;
        TQLXElement& E = D->El(k);
        if (page != 0 && E.tabNumber != page)
            continue;
        // Fields: "", number, enabled, visible, caption, checked, edit mark, SelIndex, TopIndex, count.
        const std::vector<std::string> f = SplitFields(record);
        if (f.size() < 10) {
            skipped(k, "record", std::to_string(f.size()) + " fields");
            continue;
        }
        E.enabled = f[2] == "1" ? 1 : 0;
        E.visible = f[3] == "1" ? 1 : 0;
        if (E.kind == ekEdit && !E.secret)
            SetElementText(dialog, k, 0, UnescapeField(f[4]));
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
        LoadDialogFile(n, folder + "/di_" + std::to_string(n) + ".dco", 0);
    }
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
        LoadDialogFile(input.toolsDialog, folder + "/qlxopt.dco", 0);
    if (input.graphicsDialog >= 1 && input.graphicsDialog <= dlg.count)
        LoadDialogFile(input.graphicsDialog, folder + "/qlxgraph.dco", 0);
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
        if (!live.elements[i].secret)
            continue;
        D->elements[i].secret = 1;
        D->elements[i].caption = live.elements[i].caption;
    }
    return true;
}
