/*
 * Presents the part of a file behind m_base to libwavpack as a whole file. The library knows only
 * C callbacks, so static members receive the object as id and turn payload positions into file
 * offsets and back. Writing and truncating are refused, and close leaves the file to its owner.
 */
#include "PayloadStream.h"

#include <sys/stat.h>

namespace {

PayloadStream &self(void *id) {
    return *static_cast<PayloadStream *>(id);
}

} // namespace

PayloadStream::PayloadStream(std::FILE *file, std::int64_t base) : m_file(file), m_base(base) {}

std::int64_t PayloadStream::length() const {
    struct stat info;
    if (::fstat(::fileno(m_file), &info) != 0)
        return -1;
    return std::int64_t(info.st_size) - m_base;
}

// The context keeps this object's address as its id, so the object must neither move nor end
// before the context does.
WavpackContext *PayloadStream::openWavpack(int flags, char *error) {
    // Positional initialisers: the order has to follow WavpackStreamReader64. It is static because
    // the context uses it after the return.
    static WavpackStreamReader64 reader = {readBytes,    writeBytes,   position,     seekAbsolute,
                                           seekRelative, pushBackByte, streamLength, canSeek,
                                           truncateHere, close};
    seekAbsolute(this, 0);
    return WavpackOpenFileInputEx64(&reader, this, nullptr, error, flags, 0);
}

int32_t PayloadStream::readBytes(void *id, void *data, int32_t count) {
    return int32_t(std::fread(data, 1, size_t(count), self(id).m_file));
}

int32_t PayloadStream::writeBytes(void *, void *, int32_t) {
    return 0;
}

// A pushed-back byte lowers the result by one.
int64_t PayloadStream::position(void *id) {
    return ::ftello(self(id).m_file) - self(id).m_base;
}

int PayloadStream::seekAbsolute(void *id, int64_t position) {
    // Never into the stub in front of the payload.
    if (position < 0)
        return -1;
    return ::fseeko(self(id).m_file, off_t(self(id).m_base + position), SEEK_SET);
}

// Every case ends in seekAbsolute, so a target before the payload is refused there, as with
// SEEK_CUR at position 10 and delta -20.
int PayloadStream::seekRelative(void *id, int64_t delta, int whence) {
    switch (whence) {
    case SEEK_SET:
        return seekAbsolute(id, delta);
    case SEEK_CUR:
        return seekAbsolute(id, position(id) + delta);
    case SEEK_END:
        return seekAbsolute(id, self(id).length() + delta);
    default:
        return -1;
    }
}

// C guarantees room for one pushed-back byte between reads.
int PayloadStream::pushBackByte(void *id, int byte) {
    return std::ungetc(byte, self(id).m_file);
}

int64_t PayloadStream::streamLength(void *id) {
    return self(id).length();
}

int PayloadStream::canSeek(void *) {
    return 1;
}

int PayloadStream::truncateHere(void *) {
    return -1;
}

int PayloadStream::close(void *) {
    return 0;
}
