#pragma once

#include <QString>
#include <QTranslator>

#include <atomic>
#include <functional>
#include <mutex>

namespace veltrac {

// Qt's own texts in French (the standard dialogs' buttons, the key names of the shortcuts, the
// tab strip's scroll buttons). A start asks for a handful of them; reading Qt's whole file for
// those would page in all of its 160 kB. The texts a start asks for come from `early`, a copy
// of whole contexts of that same file (made when the program is built); the first text asked
// for that `early` does not hold reads the whole file, which answers from then on. A text
// missing from `early` is always looked up in the whole file, so the answers are the whole
// file's either way.
class TQtTranslator final : public QTranslator {
public:
    // `loadWhole` loads Qt's whole file into the translator it is given, at most once.
    TQtTranslator(const QString& early, std::function<bool(QTranslator&)> loadWhole);

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;

    // Whether the whole file has been read (for tests).
    bool WholeRead() const;

    // Qt's French file, as installed with Qt.
    static bool LoadQtFrench(QTranslator& translator);
    static QString EarlyFile();

private:
    QTranslator early_;
    mutable QTranslator whole_;
    std::function<bool(QTranslator&)> loadWhole_;
    mutable std::once_flag read_;
    mutable std::atomic<bool> wholeRead_ = false;
};

}  // namespace veltrac
