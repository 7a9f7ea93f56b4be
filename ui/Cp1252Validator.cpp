/*
 * Filters text one whole code point at a time, so a surrogate pair is kept or dropped as one.
 */
#include "ui/Cp1252Validator.h"

#include "core/Cp1252.h"

#include <QApplication>

namespace veltrac::ui {

QString KeepCp1252(const QString& text) {
    QString out;
    out.reserve(text.size());
    const auto codePoints = text.toUcs4();
    for (const char32_t c : codePoints) {
        if (IsCp1252Character(c)) {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

QValidator::State TCp1252Validator::validate(QString& input, int& pos) const {
    const QString kept = KeepCp1252(input);
    if (kept.size() != input.size()) {
        QApplication::beep();
        // The cursor stays after what was inserted, less what was refused.
        pos -= static_cast<int>(input.left(pos).size() - KeepCp1252(input.left(pos)).size());
        // Replaced only after pos is corrected, which needs the old text: with the cursor at 5 and
        // one refused letter before it, pos becomes 4.
        input = kept;
    }
    return Acceptable;
}

}  // namespace veltrac::ui
