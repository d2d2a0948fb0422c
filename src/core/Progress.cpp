#include "Progress.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QByteArray>

#include <memory>
#include <optional>

namespace {

struct CodeDeleter {
    void operator()(pcre2_code *code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data *data) const { pcre2_match_data_free(data); }
};
struct CompileContextDeleter {
    void operator()(pcre2_compile_context *context) const { pcre2_compile_context_free(context); }
};

// The first capture group of the leftmost match (the whole match when the pattern has no
// group), or nothing. A fresh matcher every time: nothing is kept between lines.
std::optional<QByteArray> match(const char *pattern, const QByteArray &subject) {
    std::unique_ptr<pcre2_compile_context, CompileContextDeleter> context(
        pcre2_compile_context_create(nullptr));
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANY);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    std::unique_ptr<pcre2_code, CodeDeleter> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_UTF,
                      &errorCode, &errorOffset, context.get()));
    if (!code)
        return std::nullopt;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr));
    const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.constData()),
                               PCRE2_SIZE(subject.size()), 0, PCRE2_NOTEMPTY, data.get(), nullptr);
    if (rc < 0)
        return std::nullopt;
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(data.get());
    const int group = rc > 1 ? 1 : 0;
    return subject.mid(qsizetype(ovector[2 * group]),
                       qsizetype(ovector[2 * group + 1] - ovector[2 * group]));
}

} // namespace

QString GetProgress(const QString &line) {
    const QByteArray utf8 = line.toUtf8();
    if (match("^created", utf8))
        return QStringLiteral("100");
    if (const auto digits = match("(\\d{1,3})% done", utf8))
        return QString::fromLatin1(*digits);
    return QString();
}
