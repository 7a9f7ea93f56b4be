#pragma once

#include "core/FileSession.h"
#include "core/Recovery.h"

#include "platform/Timer.h"

#include <QObject>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace veltrac {

class TForm1;

// Keeps what is typed but not saved in the draft of the data folder (core/Recovery.h). Every
// edit restarts a delay (platform/Timer.h); when it runs out, what the window holds is taken at
// once and written by a thread of the keeper's own, so that a large book never stalls typing. A
// draft is written only while the window holds something the files do not (the reference
// date aside, which every start sets anew); otherwise it is removed. A save makes what it
// wrote the new reference and removes the draft before it returns.
class TDraftKeeper final : public QObject {
    Q_OBJECT
public:
    using TSnapshot = std::function<TUnsavedState()>;

    // The draft goes where `files` says; nowhere when it names no folder.
    TDraftKeeper(const TFileSession& files, TSnapshot snapshot, IDelays& delays,
                 QObject* parent = nullptr);
    ~TDraftKeeper() override;

    static constexpr int kDelayMs = 2000;

    // The window holds what the files hold (just read, or just saved): that is the reference,
    // and the draft goes.
    void Saved();
    // Something was edited: the draft is written a moment after the last edit.
    void Edited();
    // Writes the draft an edit is waiting for now (the window goes to the tray), and returns
    // once it is on disk.
    void WriteNow();
    // The typing is kept elsewhere (a recovery copy): the draft goes, the reference stays.
    void Discard();

private:
    void Post();
    void Run();
    // Waits, holding `lock`, until the thread has no job running or waiting.
    void WaitIdle(std::unique_lock<std::mutex>& lock);

    const TFileSession& files_;
    const std::filesystem::path folder_;
    const TSnapshot snapshot_;
    const std::unique_ptr<IDelay> delay_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<const TUnsavedState> pendingDraft_;
    std::shared_ptr<const TUnsavedState> pendingReference_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// The draft of what the main window holds: it follows the window's edits (its controller's
// `edited`), the saves and the start-up read (its saver's `heldByFiles`), the recovery copies
// that hold its typing (`keptElsewhere`), and is written at once when the window goes to the
// tray.
std::unique_ptr<TDraftKeeper> KeepDraftOf(TForm1& window, const TFileSession& files,
                                          IDelays& delays);

}  // namespace veltrac
