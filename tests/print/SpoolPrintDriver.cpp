// Prints "Toutes les Notes" of a fixed note book through the real print service, on the
// system's default printer, answering the print dialog without showing it. The spooler test
// runs it against a real print queue. Usage: print_spool_driver [copies]
#include "print/QtPrintService.h"
#include "print/model/NoteText.h"
#include "print/model/PrintCommand.h"
#include "print/model/PrintErrors.h"

#include "DateFixture.h"

#include <QApplication>
#include <QPrinter>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int copies = argc > 1 ? std::atoi(argv[1]) : 1;

    veltrac::test::BookFixture f;
    f.Note(1).Titre = "Courses";
    f.Note(1).Echeance = "14/02/2003";
    f.Note(1).Lignes = {"Pain", "Lait écrémé"};
    f.Note(3).Titre = "Médecin";
    f.Note(3).Echeance = "03/03/2003";
    f.Note(3).Lignes = {"Rendez-vous à 9 h 30", "", "Apporter la carte Vitale"};
    f.Note(7).Titre = "Impôts";
    f.Note(7).Echeance = "15/05/2003";
    f.Note(7).Lignes = {"Déclaration !"};

    veltrac::TPrintPlatform platform = veltrac::TPrintPlatform::Desktop();
    platform.ExecDialog = [copies](QPrinter& printer, QWidget*) {
        printer.setCopyCount(copies);
        return true;
    };
    veltrac::TQtPrintService service(platform);
    try {
        veltrac::RunPrintCommand(service, veltrac::ComposerToutesNotes(f.book));
    } catch (const veltrac::EUserError& e) {
        std::cerr << "print_spool_driver: " << e.Message() << "\n";
        return 1;
    }
    std::cout << "printed on " << service.Printer().printerName().toStdString() << "\n";
    return 0;
}
