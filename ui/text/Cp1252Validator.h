#pragma once

#include <QString>
#include <QValidator>

namespace veltrac {

// The one rule for every way text reaches a field whose text goes into the data files (keys,
// input methods, pastes, drops, the program's own writes): the characters Windows-1252 cannot
// hold are taken out. An invisible format character (a zero-width joiner or non-joiner, a
// direction mark, a variation selector) goes silently; a visible one is refused, and the user
// hears the refusal.
struct TCp1252Filtered {
    QString kept;          // the text without the characters the files cannot hold
    bool refused = false;  // a visible character was among them
    bool changed = false;  // something was taken out
};
TCp1252Filtered FilterCp1252(const QString& text);

// FilterCp1252(text).kept.
QString KeepCp1252(const QString& text);

// The sound of a refusal. A test may put its own counter here.
using TRefusalSound = void (*)();
TRefusalSound& RefusalSound();

// For a line edit: the filter above, applied to whatever reaches the edit; the cursor stays
// after what was inserted, less what was taken out.
class TCp1252Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// The filter on a line edit's candidate text: drops what the files cannot hold, sounds the
// refusal of a visible character, and moves `pos` back by what was dropped before it.
void FilterLineEditInput(QString& input, int& pos);

}  // namespace veltrac
