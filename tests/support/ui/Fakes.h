/*
 * Replaces the desktop services with fakes that do nothing real: each call returns an answer the
 * test set beforehand or runs a callback at once. Apart from the delays, the fakes append entries
 * to a journal they hold by reference, so it must outlive them. Entries start with a fixed word,
 * followed by a colon and the details where there are some. Delays measure no time and fire when
 * the test calls RunOut.
 */
#pragma once

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/DateTime.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/StandardDialogs.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "platform/WindowActivation.h"
#include "print/model/PrintErrors.h"
#include "print/model/PrintService.h"

#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace veltrac::test {

// Every fake writes what it was asked into one shared journal, so a test sees the order of
// messages, sounds, waits and print jobs together.
using Journal = std::vector<std::string>;

class FakeDialogs final : public IDialogs {
public:
    explicit FakeDialogs(Journal& journal) : journal_(journal) {}
    void ShowError(const std::string& message) override {
        journal_.push_back("Error:" + message);
        StayOpen();
    }
    void ShowMessage(const std::string& message) override {
        journal_.push_back("Message:" + message);
        StayOpen();
    }
    bool Confirm(const std::string& message) override {
        journal_.push_back("Confirm:" + message);
        StayOpen();
        // Answers are used up in the order queued: with true then false, the first box returns
        // true, the second false, and a third finds the queue empty and is refused. The journal
        // already holds the question by then.
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<bool> answers;  // "&Oui" is true
    // Done while the next box is open, inside a loop of the box's own as a real box runs.
    std::function<void()> whileOpen;

private:
    // Called after the entry is written, so whatever the hook journals comes after the box's own
    // entry. The zero timer fires once the loop runs, and the box returns after the hook has
    // finished. Without a hook no loop is entered.
    void StayOpen() {
        if (!whileOpen) {
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [this, &loop] {
            // The hook is emptied before it is called. A box opened from inside it therefore
            // returns at once instead of running it again, and a hook it sets itself is kept for
            // the next box.
            std::exchange(whileOpen, nullptr)();
            loop.quit();
        });
        loop.exec();
    }

    Journal& journal_;
};

class FakeSound final : public ISound {
public:
    explicit FakeSound(Journal& journal) : journal_(journal) {}
    void PlayAsync(const std::string& name) override { journal_.push_back("Sound:" + name); }

private:
    Journal& journal_;
};

class FakeShell final : public IShell {
public:
    explicit FakeShell(Journal& journal) : journal_(journal) {}
    void OpenUrl(const std::string& url) override { journal_.push_back("Open:" + url); }

private:
    Journal& journal_;
};

class FakePump final : public IEventPump {
public:
    explicit FakePump(Journal& journal) : journal_(journal) {}
    void ProcessEvents() override { journal_.push_back("ProcessEvents"); }
    // Returns at once; the time asked for shows up in the journal alone.
    void Wait(int ms) override { journal_.push_back("Wait:" + std::to_string(ms)); }

private:
    Journal& journal_;
};

class FakeTray final : public ITrayIcon {
public:
    explicit FakeTray(Journal& journal) : journal_(journal) {}
    bool IsAvailable() const override { return available; }
    void Install(const QIcon&, const QString& tooltip) override {
        installed_ = true;
        journal_.push_back("TrayInstall:" + tooltip.toStdString());
    }
    void Remove() override {
        installed_ = false;
        journal_.push_back("TrayRemove");
    }
    bool IsInstalled() const override { return installed_; }
    // Hands the token out once: a second call gets an empty string until another press stores one.
    QString TakeActivationToken() override { return std::exchange(token_, QString()); }
    // A left press, with the activation token the host gives with it (none when empty).
    void PressLeftButton(const QString& token = {}) {
        // Stored before the signal, since a directly connected slot may take the token while the
        // signal is being emitted.
        token_ = token;
        emit LeftButtonPressed();
    }
    // The notification area goes away, as when the panel crashes.
    void LoseHost() {
        // Cleared first, so that a slot asking IsAvailable during the signal gets false. The
        // installed flag stays as it was until Remove is called.
        available = false;
        emit HostGone();
    }
    bool available = true;

private:
    Journal& journal_;
    bool installed_ = false;
    QString token_;
};

class FakeActivation final : public IWindowActivation {
public:
    explicit FakeActivation(Journal& journal) : journal_(journal) {}
    void BringUp(QWidget&, const QString& token, const std::function<void()>& bringUp) override {
        // Written before the callback, which runs before this method returns, so entries the
        // callback makes follow this one.
        journal_.push_back("BringUp:" + token.toStdString());
        bringUp();
    }

private:
    Journal& journal_;
};

class FakeStandardDialogs final : public IStandardDialogs {
public:
    explicit FakeStandardDialogs(Journal& journal) : journal_(journal) {}
    std::optional<QColor> ChooseColor(const QColor& initial, QWidget*) override {
        // The colour is written as Qt names it: pure red gives "ColorDialog:#ff0000".
        journal_.push_back("ColorDialog:" + initial.name().toStdString());
        return colorAnswer;
    }
    std::optional<TFontChoice> ChooseFont(const TFontChoice& initial, QWidget*) override {
        // Family, point size and colour are joined by colons. A font sized in pixels has a point
        // size of -1 in Qt, and that is what would be written.
        journal_.push_back("FontDialog:" + initial.font.family().toStdString() + ":" +
                           std::to_string(initial.font.pointSize()) + ":" +
                           initial.color.name().toStdString());
        return fontAnswer;
    }
    // Left unset, these make the dialogs return no choice.
    std::optional<QColor> colorAnswer;
    std::optional<TFontChoice> fontAnswer;

private:
    Journal& journal_;
};

}  // namespace veltrac::test

namespace veltrac::test {

// Delays that run out when the test says so.
class FakeDelay final : public IDelay {
public:
    explicit FakeDelay(int milliseconds) : milliseconds(milliseconds) {}
    void Start() override { running_ = true; }
    void Stop() override { running_ = false; }
    bool IsRunning() const override { return running_; }
    void RunOut() {
        // The flag drops before the signal goes out, so a slot that starts the delay again leaves
        // it running. A delay that is stopped or has already run out emits nothing.
        if (std::exchange(running_, false)) {
            emit Elapsed();
        }
    }
    const int milliseconds;

private:
    bool running_ = false;
};

class FakeDelays final : public IDelays {
public:
    std::unique_ptr<IDelay> Make(int milliseconds) override {
        auto delay = std::make_unique<FakeDelay>(milliseconds);
        // The caller owns the delay; this list just watches it, so a test can reach delays made
        // deep inside the program.
        made.emplace_back(delay.get());
        return delay;
    }
    // Every delay running runs out now; says how many did.
    int RunOut() {
        int ran = 0;
        for (const QPointer<FakeDelay>& delay : made) {
            // Each delay is looked at when its turn comes, so one stopped by an earlier delay's
            // slot is neither run nor counted. With one running, one idle and one destroyed, the
            // result is 1.
            if (delay && delay->IsRunning()) {
                ++ran;
                delay->RunOut();
            }
        }
        return ran;
    }
    std::vector<QPointer<FakeDelay>> made;  // those since destroyed are null
};

class FakePrintService final : public IPrintService {
public:
    explicit FakePrintService(Journal& journal) : journal_(journal) {}
    std::optional<int> ChoosePrinter() override {
        journal_.push_back("PrintDialog");
        // Checked before the fault, which counts only when no failure is set. The dialog's entry
        // is in the journal even when either is thrown.
        if (failure) {
            throw EPrintError(*failure);
        }
        if (fault) {
            throw std::out_of_range(*fault);
        }
        return copies;
    }
    void PrintJob(const std::vector<std::string>& lines) override {
        // The journal gets just the number of lines, "PrintJob:4" for four of them; the text
        // itself goes into jobs.
        journal_.push_back("PrintJob:" + std::to_string(lines.size()));
        jobs.push_back(lines);
    }
    std::optional<int> copies = 1;       // nullopt: the dialog is cancelled
    std::optional<std::string> failure;  // a print service error
    std::optional<std::string> fault;    // a fault of the program, not the user's to see
    std::vector<std::vector<std::string>> jobs;

private:
    Journal& journal_;
};

}  // namespace veltrac::test
