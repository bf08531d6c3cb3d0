// Voice lines and speech bubbles: the rule that turns a text into a recording's file name, the
// voice code reader that picks a recording per comment code and voice, and PlayVoice, which
// queues a seat's recordings on the sound container and shows the text in its speech bubble.
#ifndef ZZ_CORE_VOICELINES_H
#define ZZ_CORE_VOICELINES_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The game the program is built around: 4 (Zurizud) or 18 (the whole collection). It decides
// which comment codes belong to games the program does not hold.
extern uint8_t FeaturedGameType;

// Comment codes of other games are neither checked nor picked.
bool VoiceCodeSkipped(int code, int featured);

// Voice code reader: per voice 1..6 and comment code 10..43 up to 13 recording names.
class TSCReader {
public:
    static constexpr int kFirstCode = 10, kLastCode = 43, kVariants = 13;
    // Reads "<programFolder>/data/sound/<voice>/codes.txt" for the six voices.
    TSCReader(const std::string& programFolder, uint8_t featured);
    std::string PickVariant(int code, int voice);
    int Count(int voice, int code) const;
    const std::string& Name(int voice, int code, int variant) const;
    // Missing recordings found while reading (each also written to the protocol log).
    int missingRecordings = 0;

private:
    std::array<std::array<std::array<std::string, kVariants + 1>, kLastCode + 1>, 7> names;
    std::array<std::array<int32_t, kLastCode + 1>, 7> counts{};
    std::array<std::array<int8_t, kLastCode + 1>, 7> last{};
};
TSCReader*& SCReader();

// The file-name form of a text (Windows-1252).
std::string VoiceNormalizeName(const std::string& text, bool dropMarks, bool strip);
// "<program folder>/data/sound/<voice>/<name>.wav" in the seat's voice (its own number when the
// controller gives it none).
std::string VoiceFilePath(const std::string& name, int seat);
// The first of three normal forms whose recording exists (else the last), in the seat's voice.
void VoiceFileFor(const std::string& text, int seat, std::string& name, std::string& path);
// The same for a voice number instead of a seat.
void VoiceFileForVoice(const std::string& text, int voice, std::string& name, std::string& path);

// What PlayVoice uses of the shell: the in-game panel and the seat's bubble element in it.
struct TVoiceServices {
    std::function<int()> PanelDialog;
    std::function<int(int seat)> BubbleElement;
    std::function<std::string()> ProgramFolder;  // unset: the application's, else the working directory
};
TVoiceServices& VoiceServices();

// Speaks the text for the seat by kind (0 bubble only, 1 its recording, 4 word by word, 100 and
// 101 game names, 10..99 a comment code) and shows it in the seat's bubble; with keep the bubble
// stays until something hides it.
void PlayVoice(const std::string& text, int seat, int kind, bool keep);
// A line with a number in it ("Ich setze 450 €", "Die Bank hat 17 Punkte"), which no recording of
// its own can say: the phrase's recording, then each number of `rest` by its recorded pieces (the
// rest's own recording when it holds no number), with one bubble that shows the whole line, held
// back as PlayVoice holds it while another line speaks.
void PlayVoiceWithNumbers(const std::string& phrase, const std::string& rest, int seat);
// The recordings that say a number, in the language of the texts: "n5", "nund", "n40" for
// fünfundvierzig, "en40", "en5" for forty-five; hundreds and "ntausend"/"enthousand" above.
std::vector<std::string> NumberPieces(long long n, bool english);

#endif
