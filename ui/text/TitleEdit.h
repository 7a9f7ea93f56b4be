#pragma once

#include <QLineEdit>

namespace veltrac {

// The title field: at most `limit` typed characters, and only characters Windows-1252 can
// hold. A longer title set by the program stays whole; it can be shortened but not grown.
// Pasted text is cut to what fits and cleaned of foreign characters.
class TTitleEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TTitleEdit(int limit, QWidget* parent = nullptr);
    int Limit() const { return limit_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int limit_;
};

}  // namespace veltrac
