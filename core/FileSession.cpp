#include "core/FileSession.h"

#include "core/Errors.h"
#include "core/NotesFile.h"
#include "core/Recovery.h"
#include "core/Settings.h"

#include <algorithm>
#include <ctime>
#include <new>
#include <utility>

namespace veltrac {

namespace {

using TState = TFileBeforeSave::TState;

bool Present(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

constexpr int kOtherVersionAttempts = 99;

}  // namespace

std::string OtherVersionName(const std::string& name, const std::string& stamp) {
    return name + "." + stamp + ".autre";
}

TFileSession::TFileSession(std::filesystem::path dataFolder, std::filesystem::path recoveryRoot)
    : folder_(std::move(dataFolder)), recoveryRoot_(std::move(recoveryRoot)) {}

std::filesystem::path TFileSession::NotesPath() const {
    return folder_ / kNotesFileName;
}

std::filesystem::path TFileSession::SettingsPath() const {
    return folder_ / kSettingsFileName;
}

TLitConfigResult TFileSession::Read(TNoteBook& book) {
    notes_ = TFileState();
    settings_ = TFileState();
    notesDroppedFrom_.reset();
    unreadDates_.clear();
    notes_.known = TFileState::TKnown::NotRead;
    settings_.known = TFileState::TKnown::NotRead;
    if (IsUnusedFolder(folder_)) {
        // Nothing was ever saved here: files that appear before the first save are kept.
        FirstStartBook(book);
        return {};
    }
    TLitConfigResult result;
    std::optional<std::string> notesError;
    try {
        result.notesBuffer = ChargerNotes(book, folder_, &notesDroppedFrom_, &notes_.identity);
        notes_.known = TFileState::TKnown::Known;
    } catch (const EFileError& e) {
        // The settings are read all the same, else the next save would write initial values
        // over them.
        notesError = e.Message();
    }
    // A settings file that is missing or not read whole reads as empty: every key its default.
    const TFileBeforeSave content = ReadFileContent(SettingsPath());
    bool settingsRead = content.state == TState::Read;
    try {
        unreadDates_ = ReadSettings(book, settingsRead ? content.bytes : std::string());
    } catch (const std::bad_alloc&) {
        // Not read whole after all: its keys take their defaults, and it counts as not read.
        settingsRead = false;
        unreadDates_ = ReadSettings(book, {});
    }
    if (settingsRead) {
        settings_.known = TFileState::TKnown::Known;
        settings_.identity = TFileIdentity::Of(content.st, content.bytes);
    } else if (Present(SettingsPath())) {
        settings_.error = content.state == TState::Read
                              ? FormatMessage(kCannotOpenFile, SettingsPath().string())
                              : NotReadMessage(content, SettingsPath());
    }
    if (notesError) {
        throw EFileError(*notesError);
    }
    return result;
}

void TFileSession::KeepOtherVersion(const TFileState& state, const std::filesystem::path& path,
                                    const TFileBeforeSave& now, const std::string& failure) {
    if (state.known != TFileState::TKnown::Known) {
        return;
    }
    if (now.state == TState::Unreadable || now.state == TState::TooLarge) {
        // What is there now is not what was read, and cannot be kept: it is left alone.
        throw EFileError(failure);
    }
    if (now.state == TState::Missing || state.identity.Holds(now)) {
        return;
    }
    const std::string stamp = RecoveryStamp(std::time(nullptr));
    const std::string name = path.filename().string();
    for (int n = 1; n <= kOtherVersionAttempts; ++n) {
        const std::filesystem::path copy =
            path.parent_path() /
            OtherVersionName(name, n == 1 ? stamp : stamp + "-" + std::to_string(n));
        if (Present(copy)) {
            continue;
        }
        const TFileWriteStatus status = ReplaceWithCopyOf(copy, now.bytes, path);
        if (status != TFileWriteStatus::Ok && status != TFileWriteStatus::NotSynced) {
            throw EFileError(FormatMessage(kCannotCreateFile, copy.string()));
        }
        notices_.push_back(
            FormatMessage(FormatMessage(kOtherVersionKept, path.string()), copy.string()));
        return;
    }
    throw EFileError(FormatMessage(kCannotCreateFile, path.string()));
}

std::vector<std::string> TFileSession::SaveNotes(const TNoteBook& book) {
    const std::filesystem::path path = NotesPath();
    if (notesDroppedFrom_) {
        KeepNotesBackup(folder_, *notesDroppedFrom_);
    }
    if (notes_.known == TFileState::TKnown::NotRead) {
        KeepUnreadNotes(folder_);
    } else if (notes_.known == TFileState::TKnown::Known) {
        KeepOtherVersion(notes_, path, ReadBeforeSave(path),
                         FormatMessage(kCannotCreateFile, path.string()));
    }
    TFileIdentity written;
    try {
        std::vector<std::string> buffer = EnregistrerNotes(book, folder_, &written);
        notes_.known = TFileState::TKnown::Known;
        notes_.identity = written;
        notesDroppedFrom_.reset();
        return buffer;
    } catch (const EFileError&) {
        if (written.known) {
            // In place, not synced: what is there is the program's own.
            notes_.known = TFileState::TKnown::Known;
            notes_.identity = written;
            notesDroppedFrom_.reset();
        }
        throw;
    }
}

void TFileSession::SaveSettings(const TNoteBook& book) {
    const std::filesystem::path path = SettingsPath();
    const std::string failure = FormatMessage(kCannotWriteSettings, path.string());
    // Lines the program does not own are kept, so the old file must be read whole first;
    // a file that exists but cannot be read must not be overwritten. (A link whose target
    // does not exist yet counts as missing: the save creates the target.)
    const TFileBeforeSave old = ReadBeforeSave(path);
    if (old.state == TState::Unreadable || old.state == TState::TooLarge) {
        throw EFileError(failure);
    }
    KeepOtherVersion(settings_, path, old, failure);
    std::optional<std::string> bytes;
    try {
        bytes = SettingsFileBytes(book, old.bytes);
    } catch (const std::bad_alloc&) {
        // Its lines cannot all be held to be kept: it is left as it is.
    }
    if (!bytes) {
        throw EFileError(failure);
    }
    if (settings_.known == TFileState::TKnown::NotRead && old.state == TState::Read) {
        // Its keys were not read: the values about to replace them are defaults.
        const std::filesystem::path backup = folder_ / kSettingsBackupName;
        const TFileWriteStatus status = ReplaceWithCopyOf(backup, old.bytes, path);
        if (status != TFileWriteStatus::Ok && status != TFileWriteStatus::NotSynced) {
            throw EFileError(FormatMessage(kCannotWriteSettings, backup.string()));
        }
    }
    TFileIdentity written;
    const TFileWriteStatus status =
        ReplaceFileAtomically(path, *bytes, TReplaceNeeds::ReadWrite, &written);
    if (written.known) {
        settings_.known = TFileState::TKnown::Known;
        settings_.identity = written;
    }
    if (status == TFileWriteStatus::NotSynced) {
        throw EFileError(FormatMessage(kNotSynced, path.string()));
    }
    if (status != TFileWriteStatus::Ok) {
        throw EFileError(failure);
    }
}

std::vector<std::string> TFileSession::Save(const TNoteBook& givenBook, std::size_t* replaced) {
    // A character the files cannot hold must not keep the notes from being saved at all.
    const std::optional<TSavableBook> fixed = SavableBook(givenBook);
    const TNoteBook& book = fixed ? fixed->book : givenBook;
    if (replaced != nullptr) {
        *replaced = fixed ? fixed->replaced : 0;
    }
    std::vector<std::string> buffer = SaveNotes(book);
    SaveSettings(book);
    return buffer;
}

std::vector<std::string> TFileSession::TakeNotices() {
    return std::exchange(notices_, {});
}

void TFileSession::RemoveLeftovers() const {
    for (const char* name :
         {kNotesFileName, kSettingsFileName, kNotesBackupName, kSettingsBackupName}) {
        RemoveLeftoverTemporaries(folder_ / name);
    }
}

std::filesystem::path TFileSession::NoticesPath() const {
    if (!recoveryRoot_.is_absolute()) {
        return {};
    }
    // One file per data folder, named as its draft is.
    return recoveryRoot_ /
           ("autres-" + veltrac::DraftFolder(recoveryRoot_, folder_).filename().string());
}

bool TFileSession::KeepNoticesForNextStart(const std::vector<std::string>& notices) const {
    const std::filesystem::path path = NoticesPath();
    if (notices.empty()) {
        return true;
    }
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(recoveryRoot_, ec);
    std::string text = ReadWholeFile(path).value_or(std::string());
    for (const std::string& notice : notices) {
        text += notice + "\n";
    }
    const TFileWriteStatus status = ReplaceFileAtomically(path, text);
    return status == TFileWriteStatus::Ok || status == TFileWriteStatus::NotSynced;
}

std::vector<std::string> TFileSession::NoticesOfEarlierRuns() const {
    std::vector<std::string> notices;
    const std::filesystem::path path = NoticesPath();
    if (path.empty()) {
        return notices;
    }
    const std::string text = ReadWholeFile(path).value_or(std::string());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) {
            notices.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    std::filesystem::remove(path);  // told once: a copy that cannot go would be told again
    return notices;
}

std::filesystem::path TFileSession::KeepRecoveryCopy(const TNoteBook& book) const {
    return WriteRecoveryCopy(book, folder_, recoveryRoot_, RecoveryStamp(std::time(nullptr)));
}

std::vector<std::filesystem::path> TFileSession::CopiesToTell() const {
    return RecoveryCopiesToTell(recoveryRoot_, folder_);
}

std::string TFileSession::AdoptDraft() {
    std::string failure;
    if (AdoptDraftOrLeaveIt(recoveryRoot_, folder_, failure).empty()) {
        keepsDrafts_ = false;
    }
    return failure;
}

std::filesystem::path TFileSession::DraftFolder() const {
    if (!keepsDrafts_ || !recoveryRoot_.is_absolute()) {
        return {};
    }
    return veltrac::DraftFolder(recoveryRoot_, folder_);
}

std::string TFileSession::SettingsForCopies() const {
    return ReadWholeFile(SettingsPath()).value_or(std::string());
}

}  // namespace veltrac
