#pragma once

#include <QString>
#include <QValidator>

namespace veltrac::ui {

// Drops the characters Windows-1252 cannot hold (the data files could not store them).
QString KeepCp1252(const QString& text);

// For a line edit: the characters Windows-1252 cannot hold are refused with a beep however
// they come in (a key, the input method, a paste, a drop); the rest of the input stays.
class TCp1252Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace veltrac::ui
