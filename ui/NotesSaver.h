#pragma once

#include <QObject>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace veltrac {
class IDialogs;
class TFileSession;
class TNoteBookController;
}  // namespace veltrac

namespace veltrac {

// Writes what the window holds to the data folder's files, or keeps it in a recovery copy,
// and tells the user what the saves did. It says by signals when the files come to hold what
// the window holds, and when a recovery copy holds the latest typing: the draft of unsaved
// typing follows both.
class TNotesSaver final : public QObject {
    Q_OBJECT
public:
    TNotesSaver(TNoteBookController& notes, TFileSession& files, IDialogs& dialogs,
                QObject* parent = nullptr);

    // Start-up has filled the window from the files: what it holds now is what they hold.
    void StartedFromFiles();
    // Writes the notes file, then the settings file, from the book; raises the save's error.
    // Returns the lines written to the notes file.
    std::vector<std::string> Save();
    // Keeps the book in a new recovery copy and returns its folder; raises the copy's error.
    std::filesystem::path KeepCopy();
    // Where recovery copies go; empty when there is no such folder.
    const std::filesystem::path& RecoveryRoot() const;

    // Says where the saves kept versions another program had written.
    void TellOtherVersions();
    // Says once in the run that a save wrote characters the files cannot hold as "?".
    void TellReplacedCharacters();

signals:
    // The files hold what the window holds (just read, or just saved).
    void heldByFiles();
    // A recovery copy holds what the window holds.
    void keptElsewhere();

private:
    TNoteBookController& notes_;
    TFileSession& files_;
    IDialogs& dialogs_;
    // Characters written "?" by the last save, and whether the user was told in this run.
    std::size_t replacedInLastSave_ = 0;
    bool toldReplaced_ = false;
};

}  // namespace veltrac
