// Any bytes as what a wvgain call of 0 to 15 files prints (the first byte's low four bits), fed
// through the console line as the runner feeds it: each line is said to be about no file or one
// of the call's, and every file has an outcome and a reason.
#include "ConsoleLine.h"
#include "GainLines.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const int files = data[0] & 0x0f;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(
        QByteArrayView(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    GainLines gain(files);
    ConsoleLine console;
    QList<ConsoleDelivery> deliveries = console.writeSlice(text);
    if (auto last = console.finish())
        deliveries.append(*last);
    for (const ConsoleDelivery &delivery : deliveries) {
        const int file = gain.read(delivery.line, delivery.finished);
        if (file < -1 || file >= files)
            std::abort();
    }
    for (int file = 0; file < files; ++file) {
        for (const bool succeeded : {true, false}) {
            gain.outcome(file, succeeded);
            gain.reason(file);
        }
    }
    return 0;
}
