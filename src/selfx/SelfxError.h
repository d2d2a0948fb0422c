#pragma once

#include <stdexcept>
#include <string>

// A failure to report to the user; its text is the whole message.
class SelfxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of the last system call's failure (errno), after the given context.
[[noreturn]] void throwSystemError(const std::string &context);
