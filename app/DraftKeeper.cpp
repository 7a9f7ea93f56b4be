/*
 * Hands snapshots of the unsaved notes from the window to one writing thread, which writes them to
 * the draft or removes it. An edit restarts the delay, its end posts a snapshot, and the thread
 * compares that with the last reference. Each pending slot holds only the latest job of its kind;
 * the slots, `busy_` and `stopping_` are guarded by `mutex_`, and `changed_` signals both new work
 * and its end. The thread starts at the first `Saved()`, and until then edits are ignored.
 */
#include "app/DraftKeeper.h"

#include "core/AtomicFile.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "ui/NoteBookController.h"
#include "ui/NotesSaver.h"
#include "ui/Unit1.h"

#include <cstdio>
#include <exception>

namespace veltrac {

namespace {

// What tells a draft from the files: the two files' bytes from the values alone (whatever
// other lines the settings file holds), the reference date left out.
TRecoveryFiles Comparable(const TUnsavedState& state) {
    TNoteBook book = UnsavedBook(state);
    book.Datejour.clear();
    return RecoveryFiles(book, {});
}

bool operator==(const TRecoveryFiles& a, const TRecoveryFiles& b) {
    return a.notes == b.notes && a.settings == b.settings;
}

}  // namespace

TDraftKeeper::TDraftKeeper(const TFileSession& files, TSnapshot snapshot, IDelays& delays,
                           QObject* parent)
    : QObject(parent),
      files_(files),
      folder_(files.DraftFolder()),
      snapshot_(std::move(snapshot)),
      delay_(delays.Make(kDelayMs)) {
    connect(delay_.get(), &IDelay::Elapsed, this, &TDraftKeeper::Post);
}

// A job already running is finished before the join returns; one still pending is dropped, because
// `Run()` looks at `stopping_` first.
TDraftKeeper::~TDraftKeeper() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TDraftKeeper::Saved() {
    if (folder_.empty()) {
        return;
    }
    delay_->Stop();
    // Taken before the lock and on the calling thread: the writing thread gets a finished state
    // and does not read the window.
    auto reference = std::make_shared<const TUnsavedState>(snapshot_());
    std::unique_lock lock(mutex_);
    pendingDraft_.reset();
    WaitIdle(lock);
    // No write can start while the lock is held: the draft cannot come back after this.
    RemoveDraft(folder_);
    pendingReference_ = std::move(reference);
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

void TDraftKeeper::Edited() {
    // Before the first reference the window is still being filled from the files.
    if (thread_.joinable()) {
        delay_->Start();
    }
}

void TDraftKeeper::WriteNow() {
    if (!thread_.joinable() || !delay_->IsRunning()) {
        return;
    }
    delay_->Stop();
    Post();
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
}

void TDraftKeeper::Discard() {
    if (folder_.empty()) {
        return;
    }
    delay_->Stop();
    std::unique_lock lock(mutex_);
    pendingDraft_.reset();
    WaitIdle(lock);
    RemoveDraft(folder_);
}

void TDraftKeeper::Post() {
    auto state = std::make_shared<const TUnsavedState>(snapshot_());
    {
        const std::lock_guard lock(mutex_);
        pendingDraft_ = std::move(state);
    }
    changed_.notify_all();
}

void TDraftKeeper::WaitIdle(std::unique_lock<std::mutex>& lock) {
    // The pending slots count too: between a notify and the thread's waking, `busy_` is still
    // false though a job is waiting.
    changed_.wait(lock, [this] { return !busy_ && !pendingDraft_ && !pendingReference_; });
}

void TDraftKeeper::Run() {
    // The thread's own: what the files held at the last reference.
    std::optional<TRecoveryFiles> reference;
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || pendingDraft_ || pendingReference_; });
        if (stopping_) {
            return;
        }
        const auto newReference = std::move(pendingReference_);
        const auto draft = std::move(pendingDraft_);
        pendingReference_.reset();
        pendingDraft_.reset();
        // Set under the same lock that empties the slots, so that `WaitIdle` cannot take a job
        // just picked up for an idle thread.
        busy_ = true;
        lock.unlock();
        try {
            if (newReference) {
                // `Saved()` clears the waiting draft before it posts a reference, so a draft found
                // beside one is newer and must be compared with it.
                reference = Comparable(*newReference);
            }
            if (draft && reference && Comparable(*draft) == *reference) {
                RemoveDraft(folder_);
            } else if (draft) {
                WriteDraft(RecoveryFiles(UnsavedBook(*draft), files_.SettingsForCopies()), folder_,
                           files_.DataFolder());
            }
        } catch (const std::exception& e) {
            // Caught here so that the loop goes on and clears `busy_`; an exception leaving the
            // thread would end the program.
            Log(std::string("the draft could not be written: ") + e.what());
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

std::unique_ptr<TDraftKeeper> KeepDraftOf(TForm1& window, const TFileSession& files,
                                          IDelays& delays) {
    auto draft = std::make_unique<TDraftKeeper>(
        files, [&window] { return window.Notes().UnsavedState(); }, delays);
    // As the receiver, the keeper is disconnected by Qt when it is destroyed; its snapshot refers
    // to `window`, which must outlive it.
    TDraftKeeper* keeper = draft.get();
    QObject::connect(&window.Notes(), &TNoteBookController::edited, keeper, &TDraftKeeper::Edited);
    QObject::connect(&window.Saver(), &TNotesSaver::heldByFiles, keeper, &TDraftKeeper::Saved);
    QObject::connect(&window.Saver(), &TNotesSaver::keptElsewhere, keeper, &TDraftKeeper::Discard);
    QObject::connect(&window, &TForm1::GoingToTray, keeper, &TDraftKeeper::WriteNow);
    return draft;
}

}  // namespace veltrac
