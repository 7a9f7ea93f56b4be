#pragma once

#include <QtGlobal>
#include <cstdio>

namespace veltrac::bench {

// The offscreen platform warns on every raise() of a window, which the start-up check does
// each time: keep that one warning out of the results, let every other message through.
inline void SilenceOffscreenRaiseWarning() {
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context,
                              const QString& text) {
        if (type == QtWarningMsg && text == QLatin1String("This plugin does not support raise()")) {
            return;
        }
        if (previous) {
            previous(type, context, text);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
}

}  // namespace veltrac::bench
