#include "ui/text/NoteParagraphs.h"

#include <QString>

namespace veltrac {

void TNoteParagraphs::Set(std::vector<std::string> paragraphs) {
    paragraphs_ = std::move(paragraphs);
    broken_.clear();
    keptFor_.reset();
    written_ = false;
}

void TNoteParagraphs::WriteLines(const TLineContext& context, std::vector<std::string>& lines) {
    if (keptFor_ && SameLines(*keptFor_, context)) {
        if (written_) {
            return;
        }
    } else {
        const TLineBreaker breaker = ContextLineBreaker(context);
        broken_.assign(paragraphs_.size(), {});
        for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
            const QString paragraph = QString::fromStdString(paragraphs_[i]);
            // Each line of the file is a paragraph the area shows: an empty one is an empty
            // line, and none ends the text (the area's text ends with a line break).
            const std::vector<TLineSpan> spans = ParagraphLines(paragraph, breaker);
            if (spans.size() > 1) {
                for (const TLineSpan& span : spans) {
                    broken_[i].push_back(QStringView(paragraph)
                                             .mid(span.start, span.length)
                                             .toString()
                                             .toStdString());
                }
            }
            ++measured_;
        }
        keptFor_ = context;
    }
    lines.clear();
    for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
        if (broken_[i].empty()) {
            lines.push_back(paragraphs_[i]);
        } else {
            lines.insert(lines.end(), broken_[i].begin(), broken_[i].end());
        }
    }
    written_ = true;
}

}  // namespace veltrac
