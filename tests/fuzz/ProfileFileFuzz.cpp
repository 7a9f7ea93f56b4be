// The settings file's profile layer: any file content is read, and writing one value changes
// only the line of that value (or adds it) while every other line stays byte for byte.
//
// Input: file bytes, NUL, section, NUL, key, NUL, value (the three names in the code page).
#include "FuzzCheck.h"
#include "core/Blanks.h"
#include "core/Cp1252.h"
#include "core/ProfileFile.h"

#include <cstring>
#include <vector>

namespace {

using namespace veltrac;

struct TLine {
    std::string text;
    std::string end;
    bool operator==(const TLine&) const = default;
};

// Same line rule as the file: CR LF, lone CR, lone LF.
std::vector<TLine> Lines(std::string_view bytes) {
    std::vector<TLine> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t i = start;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') {
            ++i;
        }
        TLine line{std::string(bytes.substr(start, i - start)), {}};
        if (i < bytes.size()) {
            const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
            line.end = std::string(bytes.substr(i, crlf ? 2 : 1));
        }
        start = i + line.end.size();
        lines.push_back(std::move(line));
    }
    return lines;
}

// Names the file form can hold at all: on one line, without surrounding blanks, a key that
// does not read as a comment, a section line or a key with "=", a section without "]".
bool UsableName(std::string_view name, bool section) {
    if (name.find_first_of(section ? "\r\n]" : "\r\n=") != std::string_view::npos ||
        TrimBlanks(name) != name) {
        return false;
    }
    return section || name.empty() || (name.front() != ';' && name.front() != '[');
}

// What a read gives for a written value: line breaks written as blanks, then no surrounding
// blanks, no pair of enclosing quotes, at most 2047 bytes of the code page.
std::string Expected(std::string_view valueBytes) {
    std::string flat(valueBytes);
    for (char& c : flat) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    std::string_view v = TrimBlanks(flat);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return Cp1252ToUtf8(v.substr(0, TProfileFile::kMaxValueLength));
}

void CheckOthersKept(const std::vector<TLine>& before, const std::vector<TLine>& after,
                     const std::string& entry, const std::string& header) {
    // A last line without an end may gain CR LF when something is put after it.
    auto same = [&](std::size_t i, std::size_t j) {
        if (before[i].text != after[j].text) {
            return false;
        }
        return before[i].end == after[j].end ||
               (i + 1 == before.size() && before[i].end.empty() && after[j].end == "\r\n");
    };
    if (after.size() == before.size()) {  // one value replaced in place
        std::size_t changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (!(before[i] == after[i])) {
                FUZZ_CHECK(after[i].text == entry && after[i].end == before[i].end);
                ++changed;
            }
        }
        FUZZ_CHECK(changed <= 1);
    } else if (after.size() == before.size() + 1) {  // a key added to its section
        std::size_t at = 0;
        while (at < before.size() && same(at, at)) {
            ++at;
        }
        FUZZ_CHECK((after[at] == TLine{entry, "\r\n"}));
        for (std::size_t i = at; i < before.size(); ++i) {
            FUZZ_CHECK(before[i] == after[i + 1]);
        }
    } else {  // the section added at the end
        FUZZ_CHECK(after.size() == before.size() + 2);
        for (std::size_t i = 0; i < before.size(); ++i) {
            FUZZ_CHECK(same(i, i));
        }
        FUZZ_CHECK((after[before.size()] == TLine{header, "\r\n"}));
        FUZZ_CHECK((after[before.size() + 1] == TLine{entry, "\r\n"}));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fields = fuzz::SplitFields<4>(fuzz::AsText(data, size));
    const std::string_view fileBytes = fields.field[0];
    const std::string_view sectionBytes = fields.field[1];
    const std::string_view keyBytes = fields.field[2];
    const std::string_view valueBytes = fields.field[3];
    const std::string section = Cp1252ToUtf8(sectionBytes);
    const std::string key = Cp1252ToUtf8(keyBytes);
    const std::string value = Cp1252ToUtf8(valueBytes);

    TProfileFile ini(fileBytes);
    FUZZ_CHECK(ini.Bytes() == fileBytes);  // reading loses nothing

    // Any read: at most 2047 characters, and an integer only where the text is one.
    if (const auto read = ini.Read(section, key)) {
        const Cp1252Encoding back = Utf8ToCp1252(*read);
        FUZZ_CHECK(back.ok);
        FUZZ_CHECK(back.bytes.size() <= TProfileFile::kMaxValueLength);
        FUZZ_CHECK(ini.ReadString(section, key, "\x01") == *read);
        FUZZ_CHECK(ini.ReadInteger(section, key, 12345) ==
                   ParseProfileInteger(*read).value_or(12345));
    } else {
        FUZZ_CHECK(ini.ReadString(section, key, "\x01") == "\x01");
        FUZZ_CHECK(ini.ReadInteger(section, key, 12345) == 12345);
    }

    // A text that is not in the code page is refused and changes nothing.
    TProfileFile refused(fileBytes);
    const bool accepted = refused.WriteString(section, key, std::string(valueBytes));
    FUZZ_CHECK(accepted == IsCp1252Representable(valueBytes));
    if (!accepted) {
        FUZZ_CHECK(refused.Bytes() == fileBytes);
    }

    if (!UsableName(sectionBytes, true) || !UsableName(keyBytes, false)) {
        ini.WriteString(section, key, value);  // must not crash; no promise about reading
        return 0;
    }

    TProfileFile written(fileBytes);
    FUZZ_CHECK(written.WriteString(section, key, value));
    FUZZ_CHECK(written.Read(section, key) == Expected(valueBytes));
    std::string flatValue(valueBytes);
    for (char& c : flatValue) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    CheckOthersKept(Lines(fileBytes), Lines(written.Bytes()),
                    std::string(keyBytes) + "=" + flatValue, "[" + std::string(sectionBytes) + "]");
    // The same bytes read back the same way.
    FUZZ_CHECK(TProfileFile(written.Bytes()).Read(section, key) == Expected(valueBytes));

    // An integer reads back as written.
    std::int32_t number = 0;
    if (!valueBytes.empty()) {
        std::memcpy(&number, valueBytes.data(), std::min(valueBytes.size(), sizeof number));
    }
    written.WriteInteger(section, key, number);
    FUZZ_CHECK(written.ReadInteger(section, key, number ^ 1) == number);
    return 0;
}
