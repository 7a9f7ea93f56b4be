#include "ui/Unit2.h"

#include "platform/Appearance.h"
#include "platform/KeepOnScreen.h"
#include "ui/MainWindowStyle.h"
#include "ui/NameAndHint.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFrame>
#include <QLabel>
#include <QWindow>

namespace veltrac {

TSplash::TSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    Name(this, QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Veltrac"));
    setFixedSize(199, 136);
    move(298, 187);
    SetBackground(this, ToQColor(clInfoBk));

    auto* panel = new QFrame(this);
    Name(panel, QStringLiteral("Panel1"));
    panel->setGeometry(8, 8, 185, 125);
    // A raised bevel inside a lowered one, 4 pixels each.
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(4);
    auto* inner = new QFrame(panel);
    inner->setObjectName(QStringLiteral("Panel1Inner"));
    inner->setGeometry(4, 4, 177, 117);
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setLineWidth(4);

    auto* label = new QLabel(QString::fromUtf8(kTexte), panel);
    Name(label, QStringLiteral("Label1"));
    label->setGeometry(18, 14, 145, 87);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(WindowFont(24, true));
    SetColors(label, ToQColor(clRed), kTextOnFixed);
    setAccessibleName(label->text());

    KeepOnScreen(*this);
    show();
}

void TSplash::ShowNow() {
    KeepOnScreen(*this);
    show();
    raise();
    // Wait, briefly and without taking user input, for the window to be on screen, then
    // paint it at once: the blocking wait that follows lets nothing else draw it.
    QDeadlineTimer deadline(1000);
    while (windowHandle() && !windowHandle()->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TSplash& TLazySplash::Window() {
    if (!splash_) {
        splash_ = std::make_unique<TSplash>();
    }
    return *splash_;
}

void TLazySplash::ShowNow() {
    touched_ = true;
    Window().ShowNow();
}

void TLazySplash::HideSplash() {
    touched_ = true;
    if (splash_) {
        splash_->hide();
    }
}

void TLazySplash::CheckOver() {
    if (!touched_) {
        touched_ = true;
        Window();  // visible from its creation
    }
}

}  // namespace veltrac
