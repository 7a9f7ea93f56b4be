/*
 * Builds the main window on the fakes and gives tests its data files as lines of text. Path,
 * WriteFile and ReadFile work in the same folder the file session is opened on, converting between
 * UTF-8 and Windows-1252. Create makes the window, its draft and the splash in that order; Start
 * also shows the window.
 */
#include "Harness.h"

#include "core/Cp1252.h"
#include "platform/Appearance.h"

#include <QFile>

namespace veltrac::test {

QStringList ToQt(const Journal& journal) {
    QStringList out;
    for (const std::string& entry : journal) {
        out << QString::fromStdString(entry);
    }
    return out;
}

QStringList Settings(const QMap<int, QString>& dates, const QMap<int, QString>& titles,
                     int rappel) {
    QStringList lines = {QStringLiteral("[Date du jour]"), QStringLiteral("Datejour=09/03/2003"),
                         QStringLiteral("[Valeur Notes]"), QStringLiteral("ValeurEcheance=2"),
                         QStringLiteral("[Echeance Note]")};
    for (int k = 1; k <= kNoteCount; ++k) {
        // Notes missing from the map get the default date: given just note 1 on 10/03/2003, DatN2
        // still reads 01/05/2003. Titles have no such default and stay empty.
        lines
            << QStringLiteral("DatN%1=%2").arg(k).arg(dates.value(k, QStringLiteral("01/05/2003")));
    }
    lines << QStringLiteral("[Titre Note]");
    for (int k = 1; k <= kNoteCount; ++k) {
        lines << QStringLiteral("Titre %1=%2").arg(k).arg(titles.value(k));
    }
    lines << QStringLiteral("[CONFIGURATION]")
          << QStringLiteral("Rappel d'écheance=%1").arg(rappel);
    return lines;
}

// The services refer to members declared before them in the class, which are therefore built
// first; moving a declaration can break this.
Harness::Harness(TLocaleDates locale)
    : clock(Day(2003, 3, 10)),
      dates(std::move(locale), clock),
      services{.dates = dates,
               .dialogs = dialogs,
               .sound = sound,
               .shell = shell,
               .tray = tray,
               .activation = activation,
               .pump = pump,
               .standardDialogs = standardDialogs,
               .printer = printer,
               .delays = delays,
               .files = files,
               .helpFolder = dir.path()} {
    // The window measures its text in the faces the program asks for, whatever fonts the
    // machine has: as the program does, its look-alikes stand in for the missing ones.
    InstallFontSubstitutions();
}

Harness::~Harness() {
    // The draft was made from the form, and the form was given a plain pointer to the splash, so
    // each goes before what it depends on. Left to default destruction, the splash would go first.
    draft.reset();
    form.reset();
    splash.reset();
}

QString Harness::Path(const QString& name) const {
    return dir.filePath(name);
}

void Harness::WriteFile(const QString& name, const QStringList& lines) const {
    std::string bytes;
    for (const QString& line : lines) {
        bytes += Utf8ToCp1252(line.toStdString()).bytes + "\r\n";
    }
    QFile file(Path(name));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QStringList Harness::ReadFile(const QString& name) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // Sets a file that can't be opened apart from an empty one, which gives an empty list.
        return {QStringLiteral("<missing>")};
    }
    const QByteArray raw = file.readAll();
    QString text =
        QString::fromStdString(Cp1252ToUtf8(std::string_view(raw.constData(), raw.size())));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The final CR LF leaves an empty piece after it. One such piece is dropped, so a real blank
    // last line survives: "a", CR LF, CR LF gives "a" and "".
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

TForm1& Harness::Create() {
    // On a second call the old draft must go before the next line destroys the window it was made
    // from.
    draft.reset();
    form = std::make_unique<TForm1>(services);
    draft = KeepDraftOf(*form, files, delays);
    form->FormCreate();
    splash = std::make_unique<TSplash>();
    form->SetSplash(splash.get());
    return *form;
}

TForm1& Harness::Start() {
    Create();
    form->ShowMainWindow();
    return *form;
}

}  // namespace veltrac::test
