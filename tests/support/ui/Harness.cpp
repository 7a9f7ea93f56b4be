#include "Harness.h"

#include "core/Cp1252.h"

#include <QFile>

namespace veltrac::test {

QStringList ToQt(const Journal& journal) {
    QStringList out;
    for (const std::string& entry : journal) {
        out << QString::fromStdString(entry);
    }
    return out;
}

Harness::Harness()
    : clock(Day(2003, 3, 10)),
      dates(TLocaleDates::French(), clock),
      services{dates,
               dialogs,
               sound,
               shell,
               tray,
               pump,
               standardDialogs,
               printer,
               dir.path().toStdString(),
               dir.path(),
               recovery.path().toStdString()} {}

Harness::~Harness() {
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
        return {QStringLiteral("<missing>")};
    }
    const QByteArray raw = file.readAll();
    QString text =
        QString::fromStdString(Cp1252ToUtf8(std::string_view(raw.constData(), raw.size())));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

ui::TForm1& Harness::Create() {
    form = std::make_unique<ui::TForm1>(services);
    form->FormCreate();
    splash = std::make_unique<ui::TSplash>();
    form->SetSplash(splash.get());
    return *form;
}

ui::TForm1& Harness::Start() {
    Create();
    form->ShowMainWindow();
    return *form;
}

}  // namespace veltrac::test
