// The notes file as the program reads it (bytes of the code page, any line ends, any lines)
// and writes it back.
#include "FuzzCheck.h"
#include "core/Clock.h"
#include "core/Cp1252.h"
#include "core/DateText.h"
#include "core/NoteBook.h"
#include "core/NotesFile.h"

namespace {

using namespace veltrac;

const TFixedClock kClock(37690);
const TDateText kDates(TLocaleDates::French(), kClock);

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Line k of the book is "Nk!" + entry for each buffer line tagged "Nk!", in file order.
void CheckTagging(const std::vector<std::string>& buffer, const TNoteBook& book) {
    std::array<std::size_t, kNoteCount> next{};
    for (const std::string& line : buffer) {
        const auto bang = line.find('!');
        if (bang == 2 && line[0] == 'N' && line[1] >= '1' && line[1] <= '7') {
            const std::size_t k = static_cast<std::size_t>(line[1] - '1');
            FUZZ_CHECK(next[k] < book.Notes[k].Lignes.size());
            FUZZ_CHECK(book.Notes[k].Lignes[next[k]] == line.substr(3));
            ++next[k];
        }
    }
    for (std::size_t k = 0; k < kNoteCount; ++k) {
        FUZZ_CHECK(next[k] == book.Notes[k].Lignes.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::string text = Cp1252ToUtf8(bytes);

    TNoteBook book(kDates);
    const std::vector<std::string> buffer = ParseNotesText(text, book);

    // The buffer holds the file's lines without their ends, and nothing is lost but the ends.
    std::size_t kept = 0;
    for (const std::string& line : buffer) {
        for (const char c : line) {
            FUZZ_CHECK(!IsLineEnd(c));
        }
        kept += line.size();
    }
    std::size_t ends = 0;
    for (const char c : text) {
        ends += IsLineEnd(c) ? 1 : 0;
    }
    FUZZ_CHECK(kept + ends == text.size());
    FUZZ_CHECK(buffer.size() <= ends + 1);
    CheckTagging(buffer, book);

    // A save writes what the notes hold, in the code page; reading that again gives the same
    // notes, and saving those gives the same bytes.
    const std::vector<std::string> saved = NotesFileLines(book);
    std::string file;
    for (const std::string& line : saved) {
        file += line + "\r\n";
    }
    const Cp1252Encoding encoded = Utf8ToCp1252(file);
    FUZZ_CHECK(encoded.ok);
    TNoteBook again(kDates);
    const std::vector<std::string> reread = ParseNotesText(Cp1252ToUtf8(encoded.bytes), again);
    FUZZ_CHECK(reread == saved);
    for (int k = 1; k <= kNoteCount; ++k) {
        FUZZ_CHECK(again.Note(k).Lignes == book.Note(k).Lignes);
    }
    FUZZ_CHECK(NotesFileLines(again) == saved);
    return 0;
}
