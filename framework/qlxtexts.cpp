// Localised texts: the message and fragment files of data/local and the lookups on them.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"

namespace {

constexpr size_t kTitleLength = 32;
constexpr size_t kMessageLength = 255;
constexpr size_t kKeyLength = 32;
constexpr size_t kFragmentLength = 128;

// Lengths are counted in bytes, not in characters of a multi-byte encoding.
std::string Cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

// A number field: decimal, an empty field is -1. False for anything that is not a number.
bool ParseNumberField(const std::string& field, int32_t& value) {
    if (field.empty()) {
        value = -1;
        return true;
    }
    size_t i = 0;
    // Leading spaces are allowed, but a field of spaces alone is not an empty field: it fails
    // instead of giving -1.
    while (i < field.size() && field[i] == ' ')
        ++i;
    const std::string digits = field.substr(i);
    if (digits.empty())
        return false;
    size_t start = (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    if (start == digits.size())
        return false;
    for (size_t k = start; k < digits.size(); ++k)
        if (digits[k] < '0' || digits[k] > '9')
            return false;
    // strtoll reports overflow only through errno and never clears it, so an old error would
    // otherwise reject a good number. The digit check above has already ruled out trailing
    // characters, which strtoll would silently ignore.
    errno = 0;
    const long long v = std::strtoll(digits.c_str(), nullptr, 10);
    if (errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

std::string ReadWholeFile(const std::string& path) {
    // Binary mode keeps each '\r' in the content; SplitTextRecords needs them as field ends.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EInOutError("The text file " + path + " is missing or cannot be read.");
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad())
        throw EInOutError("The text file " + path + " cannot be read.");
    return s.str();
}

// Replaces the first occurrence of `what` by `by`.
void ReplaceFirst(std::string& text, const std::string& what, const std::string& by) {
    const auto at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), by);
}

}  // namespace

// Cuts the content into records of exactly `fields` fields, each ended by '#' or '\r'. Line feeds
// are dropped first, so "\r\n" counts as one end. With 4 fields, "key#7#one#two\r\n" gives {key,
// 7, one, two}. Records are formed by counting fields, not lines: a line with too few fields takes
// the rest from the next one.
std::vector<std::vector<std::string>> SplitTextRecords(const std::string& content, int fields, int* cut) {
    std::string text;
    text.reserve(content.size());
    for (char c : content)
        if (c != '\n')
            text += c;
    std::vector<std::vector<std::string>> records;
    if (cut)
        *cut = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // Empty lines between records are no records: they would shift every field after them.
        if (text[pos] == '\r') {
            ++pos;
            continue;
        }
        std::vector<std::string> record;
        bool complete = true;
        for (int f = 0; f < fields; ++f) {
            // The text ended before this field began, so the record is incomplete. A last field
            // that has characters but no end character still counts, so the file need not finish
            // with a line end.
            if (pos >= text.size()) {
                complete = false;
                break;
            }
            std::string field;
            while (pos < text.size() && text[pos] != '#' && text[pos] != '\r')
                field += text[pos++];
            if (pos < text.size())
                ++pos;  // the field's end character
            record.push_back(field);
        }
        if (!complete) {
            // At most one record can be cut, since the loop ends here; the caller gets 0 or 1.
            if (cut)
                *cut += 1;
            break;
        }
        records.push_back(std::move(record));
    }
    return records;
}

// Only notes the choice. Tables already loaded keep their texts until LoadMessages and
// LoadFragments run again, and both treat a column other than 2 as 1.
void TQLXApplication::SetLanguage(const std::string& name, int column) {
    texts.languageName = name;
    texts.column = column;
}

// A record is type, number, then title and text for column 1 and the same for column 2. The new
// table is built aside and moved in at the end, so a file that cannot be read throws and leaves
// the old messages in place.
void TQLXApplication::LoadMessages() {
    const std::string path = programFolder + "/data/local/messages.txt";
    const std::string content = ReadWholeFile(path);
    int cut = 0;
    const auto records = SplitTextRecords(content, 6, &cut);
    const int column = texts.column == 2 ? 2 : 1;
    std::vector<TQLXMessageRecord> table;
    for (size_t r = 0; r < records.size(); ++r) {
        const auto& f = records[r];
        TQLXMessageRecord m;
        if (!ParseNumberField(f[1], m.number)) {
            LogDialogFault("messages.txt: record " + std::to_string(r + 1) + " has the number \"" + f[1] +
                           "\" and is skipped");
            continue;
        }
        // An unknown type word falls back to a plain OK message.
        m.type = f[0] == "mb_yesno" ? mtYesNo : f[0] == "mb_okeula" ? mtOkEula : mtOk;
        // Column 1 takes fields 2 and 3, column 2 takes fields 4 and 5. SplitTextRecords returns
        // complete records only, so these indexes always exist.
        m.title = Cut(f[2 + (column - 1) * 2], kTitleLength);
        m.text = Cut(f[3 + (column - 1) * 2], kMessageLength);
        table.push_back(std::move(m));
    }
    if (cut)
        LogDialogFault("messages.txt ends inside a record; the incomplete record is skipped");
    texts.messages = std::move(table);
}

// A record is key, number, column 1 text, column 2 text. As with the messages, the old table stays
// if the file cannot be read.
void TQLXApplication::LoadFragments() {
    const std::string path = programFolder + "/data/local/fragments.txt";
    const std::string content = ReadWholeFile(path);
    int cut = 0;
    const auto records = SplitTextRecords(content, 4, &cut);
    const int column = texts.column == 2 ? 2 : 1;
    std::vector<TQLXFragmentRecord> table;
    for (size_t r = 0; r < records.size(); ++r) {
        const auto& f = records[r];
        TQLXFragmentRecord fr;
        if (!ParseNumberField(f[1], fr.number)) {
            LogDialogFault("fragments.txt: record " + std::to_string(r + 1) + " (" + f[0] + ") has the number \"" +
                           f[1] + "\" and is skipped");
            continue;
        }
        fr.key = Cut(f[0], kKeyLength);
        // With column 2 chosen, the column 1 text is kept as the alternative that GetFragment can
        // return; with column 1 no alternative is filled in.
        if (column == 2)
            fr.alternativeText = Cut(f[2], kFragmentLength);
        fr.text = Cut(f[1 + column], kFragmentLength);
        table.push_back(std::move(fr));
    }
    if (cut)
        LogDialogFault("fragments.txt ends inside a record; the incomplete record is skipped");
    // Must come before the notice dialog is filled below, because GetFragment searches this table.
    texts.fragments = std::move(table);
    // The notice dialog was built before the texts existed; give it its texts now.
    if (Element(dlg.errorDialog, 1) && dlg.noticeText > 0) {
        SetElementText(dlg.errorDialog, 1, 0, GetFragment("f_errorin") + " " + programFileName);
        SetElementText(dlg.errorDialog, dlg.noticeText, 0, GetFragment("f_unknownerror"));
    }
}

// The first record with exactly this key wins, and an unknown key gives an empty string. Stored
// keys are cut to 32 characters, so a longer key finds nothing.
std::string TQLXApplication::GetFragment(const std::string& key, const std::string& s1, const std::string& s2,
                                         const std::string& s3, const std::string& s4, bool alternative) const {
    if (options.sparseDrawing)
        return std::string();
    for (const TQLXFragmentRecord& f : texts.fragments) {
        if (f.key != key)
            continue;
        std::string result = alternative ? f.alternativeText : f.text;
        // Each argument replaces the first '%' still left, so they fill in from left to right: "%
        // of %" with "3" and "10" becomes "3 of 10". An argument should hold no '%' itself, or the
        // next one lands inside it.
        for (const std::string* s : {&s1, &s2, &s3, &s4}) {
            const auto at = result.find('%');
            if (at != std::string::npos)
                result.replace(at, 1, *s);
        }
        return result;
    }
    return std::string();
}

// An unknown number gives a default-constructed record, not an error; of duplicate numbers the
// first in the file wins.
TQLXMessageRecord TQLXApplication::MessageByNumber(int number) const {
    if (!options.sparseDrawing)
        for (const TQLXMessageRecord& m : texts.messages)
            if (m.number == number)
                return m;
    return TQLXMessageRecord{};
}

std::string TQLXApplication::InsertSuitSymbols(const std::string& text) {
    static const struct {
        const char* keyword;
        char glyph;
    } kSuits[4] = {{"s_kreuz", 20}, {"s_pik", 21}, {"s_herz", 22}, {"s_karo", 23}};
    std::string result = text;
    for (const auto& suit : kSuits) {
        const std::string keyword = suit.keyword;
        // The search restarts from the beginning after each replacement. It ends because each one
        // removes a keyword and puts in a single control character that cannot form a new one.
        for (auto at = result.find(keyword); at != std::string::npos; at = result.find(keyword)) {
            size_t length = keyword.size();
            // An 'n' directly after the keyword goes with it: both "s_herz" and "s_herzn" become
            // the one character 22.
            if (at + length < result.size() && result[at + length] == 'n')
                ++length;
            result.replace(at, length, std::string(1, suit.glyph));
        }
    }
    return result;
}

// Messages use numbered placeholders, unlike the bare '%' of fragments, so a translation may order
// them freely. Only the first occurrence of each is replaced, and the title takes %1 alone. The
// result is whatever MessageDialog returns.
int TQLXApplication::MessageById(int id, const std::string& s1, const std::string& s2, const std::string& s3,
                                 const std::string& s4) {
    const TQLXMessageRecord m = MessageByNumber(id);
    std::string text = m.text;
    std::string title = m.title;
    ReplaceFirst(text, "%1", s1);
    ReplaceFirst(text, "%2", s2);
    ReplaceFirst(text, "%3", s3);
    ReplaceFirst(text, "%4", s4);
    ReplaceFirst(title, "%1", s1);
    return MessageDialog(text, title, m.type, "", 0, false);
}
