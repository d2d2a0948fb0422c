/*
 * Throws the context joined with the text of the current errno.
 */
#include "SelfxError.h"

#include <cerrno>
#include <cstring>

void throwSystemError(const std::string &context) {
    throw SelfxError(context + ": " + std::strerror(errno));
}
