#include "core/NotesFile.h"

#include "core/AtomicFile.h"
#include "core/Cp1252.h"
#include "core/Errors.h"
#include "core/TextLines.h"

namespace veltrac {

std::vector<std::string> SplitFileLines(std::string_view text) {
    std::vector<std::string> lines;
    for (TTextLine& line : SplitTextLines(text)) {
        lines.push_back(std::move(line.text));
    }
    return lines;
}

std::vector<std::string> ParseNotesText(std::string_view text, TNoteBook& book) {
    std::vector<std::string> buffer = SplitFileLines(text);
    for (const std::string& line : buffer) {
        const auto bang = line.find('!');
        if (bang != 2 || line[0] != 'N' || line[1] < '1' || line[1] > '7') {
            continue;
        }
        book.Note(line[1] - '0').Lignes.push_back(line.substr(3));
    }
    return buffer;
}

std::vector<std::string> NotesFileLines(const TNoteBook& book) {
    std::vector<std::string> lines;
    for (int k = 1; k <= kNoteCount; ++k) {
        for (const std::string& entry : book.Note(k).Lignes) {
            lines.push_back("N" + std::to_string(k) + "!" + entry);
        }
    }
    return lines;
}

std::vector<std::string> ChargerNotes(TNoteBook& book, const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kNotesFileName;
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        throw EFileError(FormatMessage(kCannotOpenFile, path.string()));
    }
    return ParseNotesText(Cp1252ToUtf8(*bytes), book);
}

std::vector<std::string> EnregistrerNotes(const TNoteBook& book,
                                          const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kNotesFileName;
    std::vector<std::string> buffer = NotesFileLines(book);
    std::string text;
    for (const std::string& line : buffer) {
        text += line;
        text += "\r\n";
    }
    // A character the code page cannot hold would be damaged on disk: refuse the save.
    const Cp1252Encoding encoded = Utf8ToCp1252(text);
    if (!encoded.ok) {
        throw EFileError(std::string(kStreamWriteError));
    }
    switch (ReplaceFileAtomically(path, encoded.bytes)) {
        case TFileWriteStatus::Ok:
            break;
        case TFileWriteStatus::CannotCreate:
            throw EFileError(FormatMessage(kCannotCreateFile, path.string()));
        case TFileWriteStatus::WriteFailed:
            throw EFileError(std::string(kStreamWriteError));
    }
    return buffer;
}

}  // namespace veltrac
