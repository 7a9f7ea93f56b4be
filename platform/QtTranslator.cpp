/*
 * Looks a text up in two translators in turn, filling the second through a callback the first time
 * it is needed.
 */
#include "platform/QtTranslator.h"

#include <QLibraryInfo>
#include <QLocale>

namespace veltrac {

TQtTranslator::TQtTranslator(const QString& early, std::function<bool(QTranslator&)> loadWhole)
    : loadWhole_(std::move(loadWhole)) {
    // With no early file, or one that fails to load, early_ stays empty and translate goes
    // straight to the whole file.
    if (!early.isEmpty()) {
        (void)early_.load(early);
    }
}

QString TQtTranslator::translate(const char* context, const char* sourceText,
                                 const char* disambiguation, int n) const {
    if (!early_.isEmpty()) {
        QString text = early_.translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty()) {
            return text;
        }
    }
    // Qt asks from any thread.
    std::call_once(read_, [this] { wholeRead_ = loadWhole_ && loadWhole_(whole_); });
    return whole_.translate(context, sourceText, disambiguation, n);
}

bool TQtTranslator::WholeRead() const {
    return wholeRead_;
}

bool TQtTranslator::LoadQtFrench(QTranslator& translator) {
    // Prefix, delimiter and language make up the file name, as in qtbase_fr.qm.
    return translator.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString TQtTranslator::EarlyFile() {
    return QStringLiteral(":/veltrac/qtbase_fr_early.qm");
}

}  // namespace veltrac
