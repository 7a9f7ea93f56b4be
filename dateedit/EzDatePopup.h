#pragma once

#include "core/DateTime.h"
#include "dateedit/DrawOpsPainter.h"
#include "dateedit/EzDateEnvironment.h"
#include "dateedit/model/CalendarModel.h"

#include <QDialog>
#include <QPixmap>

#include <memory>

namespace veltrac {

// The month calendar window of a date edit: a borderless popup of the edit's window,
// placed below its owner (or above it near the screen's bottom). Being a popup, it holds the
// keyboard and the mouse while it is open, a press outside it cancels it, and on Wayland it
// is the window's xdg_popup rather than a window of its own. It closes (Cancel) when its
// owner's window hides or closes. Everything it shows and every decision about keys and
// mouse comes from TCalendarModel; this window only forwards events and draws.
class TfrmEzDatePopup : public QDialog {
    Q_OBJECT

public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    TfrmEzDatePopup(const TEzDateEnvironment& environment, QWidget* owner);
    ~TfrmEzDatePopup() override;

    // Opens on `date`, or on today when it is 0, and waits until the window closes (in a loop
    // of its own, as a modal window's); on OK writes the picked day into `date`. Returns mrOk
    // or mrCancel.
    int Execute(TDateTime& date);

    const TCalendarModel& Model() const { return *model_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PlaceBelow(QWidget& owner);
    void Apply(const TCalendarResponse& response);
    void Draw(const TDrawOps& ops);

    const TEzDateEnvironment& environment_;
    QFont font_;
    std::unique_ptr<TCalendarModel> model_;
    TDrawOpsPainter painter_;
    // The window's drawing surface: handlers draw on it at once, as the model asks, and a
    // paint event shows it.
    QPixmap canvas_;
    bool canvasPainted_ = false;
    // The day screen readers were last told of.
    std::int32_t toldDate_ = 0;
};

}  // namespace veltrac
