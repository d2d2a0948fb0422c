#include "Terminal.h"

#include "Platform.h"

#include <unistd.h>

namespace Terminal {

bool isTerminal(FILE *stream) {
    return ::isatty(::fileno(stream)) == 1;
}

void write(FILE *stream, const QString &text) {
    // The locale's encoding, as the terminal and the tools' file names have it.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void watchBreakRequests(QObject *context, std::function<void()> onRequest) {
    // The signals the window closes on are a console program's breaks.
    Platform::watchEndRequests(context, std::move(onRequest));
}

} // namespace Terminal
