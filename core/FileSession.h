#pragma once

#include "core/AtomicFile.h"
#include "core/DateForm.h"
#include "core/NoteBook.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrac {

struct TLitConfigResult;

// Another writer changed a data file since the program read or wrote it: its version is kept
// beside it, and the user is told where.
inline constexpr std::string_view kOtherVersionKept =
    "Le fichier %s a été modifié par un autre programme depuis que Veltrac l'a lu ou "
    "enregistré. Veltrac y a enregistré ses propres valeurs, et l'autre version a été gardée "
    "dans le fichier %s";

// The name of that copy: "<name>.<date-heure>.autre".
std::string OtherVersionName(const std::string& name, const std::string& stamp);

// The one owner of the program's files for a run: the data folder, what each data file was
// when read or last written, whether its reading succeeded, and where recovery copies and
// drafts go. Every read and write of the data files goes through it.
class TFileSession {
public:
    // `recoveryRoot` empty (or relative): no copy and no draft can be kept.
    explicit TFileSession(std::filesystem::path dataFolder,
                          std::filesystem::path recoveryRoot = {});

    const std::filesystem::path& DataFolder() const { return folder_; }
    std::filesystem::path NotesPath() const;
    std::filesystem::path SettingsPath() const;

    // The start's reading (LitConfig, or the first start of an unused folder): the notes file,
    // then the settings file. A file not read whole (missing, not a plain file, an I/O error,
    // no memory, too large) is marked not read. Raises the notes file's EFileError once the
    // settings are read.
    TLitConfigResult Read(TNoteBook& book);
    // The settings file's error of the reading, when it was there but not read.
    const std::optional<std::string>& SettingsError() const { return settings_.error; }
    // The due dates of the reading that no known date form reads (ConvertStoredDates).
    const std::vector<TUnreadDate>& UnreadDates() const { return unreadDates_; }

    // SauveConfig: the notes file, then the settings file. Before a file is replaced:
    // - one not read at start is kept as its ".bak" (a save fails while it still cannot be
    //   read), and so is a notes file whose reading dropped lines;
    // - one another writer changed since it was read or written is kept as its ".autre" copy,
    //   which TakeNotices then tells;
    // - one that can no longer be read is left alone, and the save fails.
    // Raises EFileError; kNotSynced when a file is in place but the folder was not synced.
    // `replaced` receives how many characters the code page could not hold.
    std::vector<std::string> Save(const TNoteBook& book, std::size_t* replaced = nullptr);
    // What the saves since the last call kept of other writers, for the user; emptied.
    std::vector<std::string> TakeNotices();
    // A save that can show no box (a stop): its notices are kept under the recovery root
    // for the next start to tell. Returns false when they could not be.
    bool KeepNoticesForNextStart(const std::vector<std::string>& notices) const;
    // At start: the notices a stop of an earlier run kept, oldest first; told once.
    std::vector<std::string> NoticesOfEarlierRuns() const;

    // Removes the temporary files a save killed midway left beside the data files.
    void RemoveLeftovers() const;

    // ---- what is kept elsewhere ----
    const std::filesystem::path& RecoveryRoot() const { return recoveryRoot_; }
    // A copy of the book into a new folder under the recovery root (WriteRecoveryCopy).
    std::filesystem::path KeepRecoveryCopy(const TNoteBook& book) const;
    // The copies of this folder not told yet, marked told.
    std::vector<std::filesystem::path> CopiesToTell() const;
    // At start: the draft a killed run left becomes a recovery copy when it holds what the
    // files do not. When it cannot be taken this run keeps no draft; returns why (empty when
    // all went well).
    std::string AdoptDraft();
    // Where this run's draft goes; empty when none is kept.
    std::filesystem::path DraftFolder() const;
    // The settings file as it is now, whose foreign lines copies and drafts keep (empty when
    // it cannot be read). Safe from any thread.
    std::string SettingsForCopies() const;

private:
    struct TFileState {
        // Nothing: a session that did not read checks nothing (a plain SauveConfig).
        enum class TKnown { Nothing, NotRead, Known };
        TKnown known = TKnown::Nothing;
        TFileIdentity identity;  // when Known
        std::optional<std::string> error;
    };

    // Keeps what another writer left at `path` (bytes `now`) when it is not what `state` knows.
    void KeepOtherVersion(const TFileState& state, const std::filesystem::path& path,
                          const TFileBeforeSave& now, const std::string& failure);
    std::vector<std::string> SaveNotes(const TNoteBook& book);
    void SaveSettings(const TNoteBook& book);
    std::filesystem::path NoticesPath() const;

    std::filesystem::path folder_;
    std::filesystem::path recoveryRoot_;
    bool keepsDrafts_ = true;
    TFileState notes_;
    TFileState settings_;
    // The notes file as read, when its reading dropped lines: kept by the first save.
    std::optional<std::string> notesDroppedFrom_;
    std::vector<TUnreadDate> unreadDates_;
    std::vector<std::string> notices_;
};

}  // namespace veltrac
