// Console output of any bytes, cut into slices of any length: the current line stays within its
// cap and every progress figure is one to three ASCII digits.
#include "ConsoleLine.h"
#include "Progress.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

namespace {

void checkProgress(const QString &line) {
    if (line.size() > ConsoleLine::MaxLength)
        std::abort();
    const QString progress = GetProgress(line);
    if (progress.size() > 3)
        std::abort();
    for (const QChar c : progress) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QStringDecoder decoder(QStringDecoder::System);
    ConsoleLine console;
    size_t at = 0;
    while (at < size) {
        // Each slice is led by one byte giving its length (at most 1024 bytes in practice).
        const size_t length = std::min<size_t>(size - at - 1, size_t(data[at]) * 4 + 1);
        const QString text = decoder.decode(
            QByteArrayView(reinterpret_cast<const char *>(data + at + 1), qsizetype(length)));
        for (const ConsoleDelivery &delivery : console.writeSlice(text))
            checkProgress(delivery.line);
        at += length + 1;
    }
    if (auto last = console.finish())
        checkProgress(last->line);
    return 0;
}
