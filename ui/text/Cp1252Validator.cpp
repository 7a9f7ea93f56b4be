/*
 * Strips text down to what Windows-1252 holds, one code point at a time. FilterCp1252 does the
 * scan and reports what it dropped. The validator reaches it through FilterLineEditInput, which
 * also sounds the refusal and corrects the cursor.
 */
#include "ui/text/Cp1252Validator.h"

#include "core/Cp1252.h"

#include <QApplication>

namespace veltrac {

namespace {

// Characters that show nothing: dropping them changes nothing the user can see.
bool IsInvisible(char32_t c) {
    const bool variationSelector = (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
    return variationSelector || QChar::category(c) == QChar::Other_Format;
}

void DefaultRefusalSound() {
    QApplication::beep();
}

}  // namespace

TRefusalSound& RefusalSound() {
    static TRefusalSound sound = &DefaultRefusalSound;
    return sound;
}

TCp1252Filtered FilterCp1252(const QString& text) {
    TCp1252Filtered result;
    result.kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype length = 1;
        // A surrogate pair is judged, and kept or dropped, as a whole; a lone half is tested by
        // its own value.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        if (IsCp1252Character(c)) {
            result.kept.append(text.constData() + i, length);
        } else {
            result.changed = true;
            result.refused = result.refused || !IsInvisible(c);
        }
        i += length;
    }
    return result;
}

QString KeepCp1252(const QString& text) {
    return FilterCp1252(text).kept;
}

void FilterLineEditInput(QString& input, int& pos) {
    TCp1252Filtered filtered = FilterCp1252(input);
    if (!filtered.changed) {
        return;
    }
    if (filtered.refused) {
        RefusalSound()();
    }
    // Counts what went from the left of the cursor: with one character dropped there, pos 3
    // becomes 2. It needs the unfiltered input, so it comes before the assignment.
    pos -= static_cast<int>(input.left(pos).size() - KeepCp1252(input.left(pos)).size());
    input = std::move(filtered.kept);
}

QValidator::State TCp1252Validator::validate(QString& input, int& pos) const {
    FilterLineEditInput(input, pos);
    // Acceptable even after a removal, since input was already rewritten in place.
    return Acceptable;
}

}  // namespace veltrac
