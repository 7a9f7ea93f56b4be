#include "dateedit/EzDatePopup.h"

#include "core/ScreenPlacement.h"
#include "dateedit/CalendarAccessibility.h"

#include <QAccessible>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace veltrac {

namespace {

// The calendar asks for "MS Sans Serif" at 6 points. That face is a bitmap font whose smallest
// size is 8 points (11 pixels), which is what a 6-point request of it gives; a scalable stand-in
// taken at 6 points would be so short that the weekday headings would slip under the month
// arrows, whose boxes are 16 pixels high whatever the font. So: the smallest size of the face,
// or of the sans-serif face that stands in for it.
QFont CalendarFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

TCalendarGeometry GeometryFor(const QFont& font) {
    const QFontMetrics metrics(font);
    return TCalendarGeometry(CalendarCharWidth(metrics.averageCharWidth()),
                             CalendarLineHeight(metrics.ascent() + metrics.descent()));
}

TCalendarKey ToCalendarKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return TCalendarKey::Enter;
        case Qt::Key_Escape:
            return TCalendarKey::Escape;
        case Qt::Key_PageUp:
            return TCalendarKey::PageUp;
        case Qt::Key_PageDown:
            return TCalendarKey::PageDown;
        case Qt::Key_Home:
            return TCalendarKey::Home;
        case Qt::Key_End:
            return TCalendarKey::End;
        case Qt::Key_Left:
            return TCalendarKey::Left;
        case Qt::Key_Right:
            return TCalendarKey::Right;
        case Qt::Key_Up:
            return TCalendarKey::Up;
        case Qt::Key_Down:
            return TCalendarKey::Down;
        default:
            return TCalendarKey::Other;
    }
}

}  // namespace

TfrmEzDatePopup::TfrmEzDatePopup(const TEzDateEnvironment& environment, QWidget* owner)
    : QDialog(owner, Qt::Popup | Qt::FramelessWindowHint),
      environment_(environment),
      font_(CalendarFont()),
      model_(std::make_unique<TCalendarModel>(GeometryFor(font_), environment_.locale)),
      // Black on the silver, whatever the theme's window text.
      painter_(font_, QColor(Qt::black)) {
    setObjectName(QStringLiteral("frmEzDatePopup"));
    InstallCalendarAccessibility();
    setMouseTracking(false);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(silver);
    setAutoFillBackground(true);

    const TCalendarGeometry& g = model_->Geometry();
    setFixedSize(g.Width(), g.Height());
    if (owner != nullptr) {
        PlaceBelow(*owner);
        // Never on screen without the window it belongs to. The signal comes before the
        // window leaves the screen, so the popup goes first.
        if (const QWindow* window = owner->window()->windowHandle()) {
            connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
                if (!visible && isVisible()) {
                    done(mrCancel);
                }
            });
        }
    }
}

void TfrmEzDatePopup::PlaceBelow(QWidget& owner) {
    const TCalendarGeometry& g = model_->Geometry();
    const QPoint topLeft = owner.mapToGlobal(QPoint(0, 0));
    const QPoint bottomRight = owner.mapToGlobal(QPoint(owner.width(), owner.height()));
    // On the screen that holds the most of the edit, within its available area (the primary
    // first, so that it wins a tie).
    std::vector<TArea> screens;
    QList<QScreen*> all = QGuiApplication::screens();
    all.removeOne(QGuiApplication::primaryScreen());
    all.prepend(QGuiApplication::primaryScreen());
    for (const QScreen* s : all) {
        const QRect r = s->availableGeometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    const TArea edit{topLeft.x(), topLeft.y(), bottomRight.x() - topLeft.x(),
                     bottomRight.y() - topLeft.y()};
    const int index = ScreenHoldingMost(edit, screens);
    TArea screen = index >= 0 ? screens[static_cast<std::size_t>(index)] : TArea{};
    // On Wayland no window knows its place on the screen: the popup is placed against its
    // window, and the compositor moves it where the screen's edges require.
    if (index < 0 || QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        screen = TArea{0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    }
    const TPoint place =
        PlaceCalendar({topLeft.x(), topLeft.y()}, {bottomRight.x(), bottomRight.y()}, g.Width(),
                      g.Height(), screen);
    move(place.x, place.y);
}

TfrmEzDatePopup::~TfrmEzDatePopup() = default;

int TfrmEzDatePopup::Execute(TDateTime& date) {
    std::int32_t start = WholeDays(date);
    if (date == 0 || !TryDecodeDate(start)) {
        start = environment_.clock.Today();
    }
    Draw(model_->SelectDate(start));
    canvasPainted_ = false;
    setAccessibleName(QString::fromStdString(model_->TitleText()));
    // Shown as a popup, not as a modal window: Qt's popup mode keeps the keyboard and the
    // mouse for it as a modal window would, while on Wayland the keys come through the main
    // window (the compositor keeps its keyboard focus there), which a modal window would block.
    const QPointer<TfrmEzDatePopup> alive(this);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // A popup that grabs needs a pointer event's serial, which Qt has only once the pointer
        // was over one of the program's windows: opened from the keyboard or by a screen reader
        // before that, Qt would make the calendar a window of its own, placed anywhere. One that
        // does not grab is a popup below its field in every case; the widget stays a popup for
        // Qt, whose popup mode brings it the keys and closes it on a click elsewhere.
        create();
        if (QWindow* window = windowHandle()) {
            window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::ToolTip);
        }
    }
    show();
    loop.exec(QEventLoop::DialogExec);
    if (!alive || result() != mrOk) {
        return mrCancel;
    }
    date = model_->SelectedDate();
    return mrOk;
}

void TfrmEzDatePopup::Apply(const TCalendarResponse& response) {
    Draw(response.ops);
    setAccessibleName(QString::fromStdString(model_->TitleText()));
    if (model_->SelectedDate() != toldDate_) {
        toldDate_ = model_->SelectedDate();
        TellCalendarSelection(this);
    }
    if (response.result != TCalendarResult::None) {
        done(static_cast<int>(response.result));
    }
}

void TfrmEzDatePopup::Draw(const TDrawOps& ops) {
    if (ops.empty() || !canvasPainted_) {
        return;  // the first paint event draws everything
    }
    QPainter painter(&canvas_);
    painter_.Run(painter, ops, [this] { return model_->Paint(); });
    update();
}

void TfrmEzDatePopup::keyPressEvent(QKeyEvent* event) {
    Apply(model_->KeyDown(ToCalendarKey(event->key())));
}

void TfrmEzDatePopup::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Apply(model_->MouseDown(p.x(), p.y()));
}

void TfrmEzDatePopup::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Apply(model_->MouseMove(p.x(), p.y()));
}

void TfrmEzDatePopup::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Apply(model_->MouseUp(p.x(), p.y()));
}

void TfrmEzDatePopup::paintEvent(QPaintEvent*) {
    if (!canvasPainted_) {
        const qreal ratio = devicePixelRatioF();
        canvas_ = QPixmap(size() * ratio);
        canvas_.setDevicePixelRatio(ratio);
        canvas_.fill(QColor(192, 192, 192));
        QPainter painter(&canvas_);
        painter_.Run(painter, model_->Paint(), [this] { return model_->Paint(); });
        canvasPainted_ = true;
    }
    QPainter(this).drawPixmap(0, 0, canvas_);
}

namespace {

// A screen reader hears the calendar come and go as one of the application's windows: the
// application's children change (Qt itself then tells that it shows, or no longer).
void TellScreenReaders(QObject* calendar, QAccessible::Event change) {
    QAccessibleEvent changed(calendar, change);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace

void TfrmEzDatePopup::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        TellScreenReaders(this, QAccessible::ObjectCreated);
    }
    model_->SetVisible(true);
    QDialog::showEvent(event);
    toldDate_ = model_->SelectedDate();
    TellCalendarSelection(this);
}

void TfrmEzDatePopup::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        TellScreenReaders(this, QAccessible::ObjectDestroyed);
    }
    model_->SetVisible(false);
    QDialog::hideEvent(event);
}

}  // namespace veltrac
