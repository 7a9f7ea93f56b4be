// The judged yardstick of the start-up comparison: a bare Qt main window of the main window's
// size that shows text (a label, a one-line field and a text area), so that fonts are found,
// loaded and shaped as in any window of words. The floor for a program whose window shows text.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("BareText"));
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(QStringLiteral("Rappel d'échéance 2 jours avant"), central));
    layout->addWidget(new QLineEdit(QStringLiteral("14/02/2003"), central));
    layout->addWidget(new QPlainTextEdit(
        QStringLiteral("Une note, quelques mots accentués : é è à ç."), central));
    window.setCentralWidget(central);
    window.resize(351, 314);
    window.show();
    return QApplication::exec();
}
