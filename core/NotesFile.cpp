/*
 * Converts the book of notes to and from tagged text lines, and moves that text between memory and
 * one Windows-1252 file. Loading decodes the bytes to UTF-8 and hands them to ParseNotesText,
 * which appends to the book it is given. Saving builds all the lines, encodes them as one text and
 * only then replaces the file, so a character that cannot be encoded stops the save before the
 * disk is touched. The two backup functions belong before a save that would write over lines the
 * reader dropped or a file it could not read.
 */
#include "core/NotesFile.h"

#include "core/AtomicFile.h"
#include "core/Cp1252.h"
#include "core/Errors.h"
#include "core/TextLines.h"

#include <algorithm>
#include <new>

namespace veltrac {

// The first "!" must be at index 2, which also proves that line[0] and line[1] exist. "N3!a!b"
// passes, as later marks do not matter; "N!3!" fails, its first mark being at index 1.
bool IsNoteLine(std::string_view line) {
    return line.find('!') == 2 && line[0] == 'N' && line[1] >= '1' && line[1] < '1' + kNoteCount;
}

std::vector<std::string> ParseNotesText(std::string_view text, TNoteBook& book) {
    // One pass over the text: a book of megabytes is read at every start.
    std::vector<std::string> buffer;
    ForEachTextLine(text, [&buffer, &book](std::string_view line, std::string_view) {
        if (IsNoteLine(line)) {
            // "N2!abc" adds "abc" to note 2. A bare "N2!" adds an empty string, so blank lines
            // inside a note survive.
            book.Note(line[1] - '0').Lignes.emplace_back(line.substr(3));
        }
        // Dropped lines go into the buffer too: ChargerNotes finds them there.
        buffer.emplace_back(line);
    });
    return buffer;
}

std::vector<std::string> NotesFileLines(const TNoteBook& book) {
    std::size_t count = 0;
    for (int k = 1; k <= kNoteCount; ++k) {
        count += book.Note(k).Lignes.size();
    }
    std::vector<std::string> lines;
    lines.reserve(count);
    for (int k = 1; k <= kNoteCount; ++k) {
        // Three characters without a terminator, so every use must pass sizeof tag. A single digit
        // can only stand for note numbers up to 9.
        const char tag[] = {'N', static_cast<char>('0' + k), '!'};
        for (const std::string& entry : book.Note(k).Lignes) {
            std::string& line = lines.emplace_back();
            line.reserve(sizeof tag + entry.size());
            line.append(tag, sizeof tag).append(entry);
        }
    }
    return lines;
}

std::string NotReadMessage(const TFileBeforeSave& content, const std::filesystem::path& path) {
    return FormatMessage(
        content.state == TFileBeforeSave::TState::TooLarge ? kFileTooLarge : kCannotOpenFile,
        path.string());
}

std::vector<std::string> ChargerNotes(TNoteBook& book, const std::filesystem::path& folder,
                                      std::optional<std::string>* droppedFrom,
                                      TFileIdentity* read) {
    const std::filesystem::path path = folder / kNotesFileName;
    TFileBeforeSave content = ReadFileContent(path);
    // A missing file ends here as well, with the same message as one that cannot be opened.
    if (content.state != TFileBeforeSave::TState::Read) {
        throw EFileError(NotReadMessage(content, path));
    }
    try {
        std::vector<std::string> buffer = ParseNotesText(Cp1252ToUtf8(content.bytes), book);
        // Must come before the bytes are moved into droppedFrom below, or the identity would be
        // taken from a moved-from string.
        if (read != nullptr) {
            *read = TFileIdentity::Of(content.st, content.bytes);
        }
        if (droppedFrom != nullptr) {
            // A blank line counts as dropped too, since it bears no tag.
            const bool dropped =
                std::any_of(buffer.begin(), buffer.end(),
                            [](const std::string& line) { return !IsNoteLine(line); });
            if (dropped) {
                *droppedFrom = std::move(content.bytes);
            }
        }
        return buffer;
    } catch (const std::bad_alloc&) {
        // Not read whole: the notes hold none of it, and the file counts as not read.
        for (TNoteSlot& slot : book.Notes) {
            // Empties the whole slot: lines the book held before the call go as well.
            slot.Lignes.clear();
        }
        throw EFileError(FormatMessage(kCannotOpenFile, path.string()));
    }
}

namespace {

std::string JoinFileLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// The file's bytes for these lines; none when a character cannot be written.
std::optional<std::string> FileBytesOf(const std::vector<std::string>& lines) {
    Cp1252Encoding encoded = Utf8ToCp1252(JoinFileLines(lines));
    if (!encoded.ok) {
        return std::nullopt;
    }
    // The move is spelled out because returning a member of a local would otherwise copy it.
    return std::move(encoded.bytes);
}

}  // namespace

// Takes the same route as EnregistrerNotes, so the bytes are those a save of this book would
// write.
std::optional<std::string> NotesFileBytes(const TNoteBook& book) {
    return FileBytesOf(NotesFileLines(book));
}

std::vector<std::string> EnregistrerNotes(const TNoteBook& book,
                                          const std::filesystem::path& folder,
                                          TFileIdentity* written) {
    const std::filesystem::path path = folder / kNotesFileName;
    std::vector<std::string> buffer = NotesFileLines(book);
    // A character the code page cannot hold would be damaged on disk: refuse the save.
    const std::optional<std::string> bytes = FileBytesOf(buffer);
    if (!bytes) {
        throw EFileError(std::string(kStreamWriteError));
    }
    switch (ReplaceFileAtomically(path, *bytes, TReplaceNeeds::Write, written)) {
        case TFileWriteStatus::Ok:
            break;
        // The one failure thrown with the new file already in place; the caller gets the exception
        // instead of the line buffer.
        case TFileWriteStatus::NotSynced:
            throw EFileError(FormatMessage(kNotSynced, path.string()));
        case TFileWriteStatus::CannotCreate:
            throw EFileError(FormatMessage(kCannotCreateFile, path.string()));
        case TFileWriteStatus::WriteFailed:
            throw EFileError(std::string(kStreamWriteError));
    }
    return buffer;
}

void KeepNotesBackup(const std::filesystem::path& folder, std::string_view bytes) {
    const std::filesystem::path path = folder / kNotesBackupName;
    // Not synced is kept all the same: the save that follows syncs the folder again.
    const TFileWriteStatus status = ReplaceWithCopyOf(path, bytes, folder / kNotesFileName);
    if (status != TFileWriteStatus::Ok && status != TFileWriteStatus::NotSynced) {
        throw EFileError(FormatMessage(kCannotCreateFile, path.string()));
    }
}

void KeepUnreadNotes(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kNotesFileName;
    // Reads the file again instead of relying on what the start found: if it has become readable
    // since, its present content is what the save would replace.
    const TFileBeforeSave now = ReadBeforeSave(path);
    switch (now.state) {
        case TFileBeforeSave::TState::Missing:
            break;
        case TFileBeforeSave::TState::Read:
            KeepNotesBackup(folder, now.bytes);
            break;
        case TFileBeforeSave::TState::Unreadable:
        case TFileBeforeSave::TState::TooLarge:
            throw EFileError(FormatMessage(kCannotCreateFile, path.string()));
    }
}

}  // namespace veltrac
