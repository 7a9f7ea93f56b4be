// The yardstick of the start-up comparison: an empty Qt main window of the main window's size,
// shown by a plain QApplication, with nothing loaded that showing it does not need.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(351, 314);
    window.show();
    return QApplication::exec();
}
