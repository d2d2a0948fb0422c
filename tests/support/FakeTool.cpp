// Stands in for a codec tool in tests: does what its plan says (see TestSupport.h).
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Plans hold one step per line, so a line break in the output has to be written as an escape. A
// backslash before a character not listed here gives that character, so a doubled one stands for a
// single backslash; a lone one at the end stays.
std::string unescape(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 'b':
            out += '\b';
            break;
        case 't':
            out += '\t';
            break;
        case 'a':
            out += '\a';
            break;
        case '0':
            out += '\0';
            break;
        case 'x':
            // Takes the two hex digits after the x and skips them: \x41B gives A, then B.
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
            break;
        default:
            out += text[i];
            break;
        }
    }
    return out;
}

// write() may take only part of the bytes, so the loop goes on from where it stopped. On an error,
// as after close-output, the rest is dropped.
void writeAll(int fd, const std::string &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// A readable plan beside the last argument wins over the environment, so each input file can have
// its own. With neither, the empty path opens nothing and main() returns 0 at once.
std::string planPath(int argc, char **argv) {
    if (argc > 1) {
        const std::string beside = std::string(argv[argc - 1]) + ".plan";
        if (::access(beside.c_str(), R_OK) == 0)
            return beside;
    }
    const char *fromEnvironment = std::getenv("SORVANE_FAKE_PLAN");
    return fromEnvironment ? fromEnvironment : "";
}

} // namespace

int main(int argc, char **argv) {
    std::ifstream plan(planPath(argc, argv));
    std::string line;
    while (std::getline(plan, line)) {
        const size_t space = line.find(' ');
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (verb == "out" || verb == "err") {
            writeAll(verb == "out" ? 1 : 2, unescape(rest));
        } else if (verb == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(rest)));
        } else if (verb == "ignore-int") {
            std::signal(SIGINT, SIG_IGN);
        } else if (verb == "exit") {
            return std::stoi(rest);
        } else if (verb == "signal") {
            // Restores the default action first, so that raise() takes effect even after
            // ignore-int.
            std::signal(std::stoi(rest), SIG_DFL);
            std::raise(std::stoi(rest));
        } else if (verb == "flood") {
            const std::string block(65536, 'x');
            // A count of 100000 goes out as 65536 bytes, then 34464.
            for (long long left = std::stoll(rest); left > 0; left -= 65536)
                writeAll(1, block.substr(0, size_t(std::min<long long>(left, 65536))));
        } else if (verb == "lines") {
            std::string block;
            for (long long i = 0, count = std::stoll(rest); i < count; ++i)
                block += "line " + std::to_string(i) + '\n';
            writeAll(2, block);
        } else if (verb == "close-output") {
            ::close(1);
            ::close(2);
        } else if (verb == "orphan") {
#ifndef _WIN32 // the Windows tests do not use it
            // The child inherits the output streams and holds them open after this process ends,
            // so a reader sees no end of output until the child is gone.
            if (::fork() == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(rest)));
                _exit(0);
            }
#endif
        } else if (verb == "append") {
            // Splits at the last space, so the path may contain spaces but the appended text may
            // not.
            const size_t last = rest.rfind(' ');
            std::ofstream out(rest.substr(0, last), std::ios::binary | std::ios::app);
            out << rest.substr(last + 1) << '\n';
        } else if (verb == "wait") {
            while (::access(rest.c_str(), F_OK) != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else if (verb == "args") {
            std::ofstream out(rest, std::ios::binary);
            // A NUL ends each argument, so that those with spaces or newlines can still be told
            // apart.
            for (int i = 1; i < argc; ++i)
                out << argv[i] << '\0';
        }
    }
    return 0;
}
