/*
 * Turns the arguments of the console program into a BatchRequest, or into a text and exit status
 * that end it early, and later lays the request over the loaded options. The work is split because
 * the mode may come from the settings file: parseCommandLine checks what can be judged from the
 * words alone, and applyRequest, called once the file is read, checks which options go with the
 * mode. Both gather usage errors in a list instead of stopping at the first, so the caller can
 * print them together. The CommandModes table ties a mode's word to its tab and to the options
 * that tab holds.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

// Looks the text up in the "CommandLine" context, the same one the QT_TRANSLATE_NOOP marks below
// name; a text marked with another context would stay untranslated.
QString tr(const char *text) {
    return QCoreApplication::translate("CommandLine", text);
}

// The words of a choice on the command line, each with its value.
template <class Value> struct Word {
    const char *word;
    Value value;
};

// Where a mode keeps the options a tab holds for it; nullptr where the mode has none.
struct CommandMode {
    const char *word;
    ModeTab tab;
    // These return a pointer into the options passed in, so a write through it changes the
    // caller's BatchOptions. A null getter is how applyRequest learns that an option does not go
    // with the mode.
    QString *(*outputFolder)(BatchOptions &);
    bool *(*deleteSource)(BatchOptions &);
    bool *(*replayGain)(BatchOptions &);
    bool *(*splitTracks)(BatchOptions &);
};

// The order here is also the order in which an error about --mode lists the words. Each mode
// writes to fields of its own tab, so setting the output folder for "hybrid" leaves that of
// "lossless" as it was.
const std::array<CommandMode, 4> CommandModes = {{
    {"lossless", LosslessTab, [](BatchOptions &o) { return &o.lossless.outputFolder; },
     [](BatchOptions &o) { return &o.lossless.deleteSource; },
     [](BatchOptions &o) { return &o.losslessReplayGain; },
     [](BatchOptions &o) { return &o.splitTracks; }},
    {"hybrid", HybridTab, [](BatchOptions &o) { return &o.hybrid.outputFolder; },
     [](BatchOptions &o) { return &o.hybrid.deleteSource; },
     [](BatchOptions &o) { return &o.hybridReplayGain; },
     [](BatchOptions &o) { return &o.hybridSplitTracks; }},
    {"unpack", UnpackTab, [](BatchOptions &o) { return &o.unpack.outputFolder; },
     [](BatchOptions &o) { return &o.unpack.deleteSource; }, nullptr,
     [](BatchOptions &o) { return &o.unpackSplitTracks; }},
    {"replaygain", ReplayGainTab, nullptr, nullptr, nullptr, nullptr},
}};

const std::array<Word<ExistingFiles>, 3> ExistingWords = {{
    {"replace", ExistingFiles::Replace},
    {"skip", ExistingFiles::Skip},
    {"keep-both", ExistingFiles::KeepBoth},
}};

const std::array<Word<UnpackFormat>, 2> UnpackFormatWords = {{
    {"original", UnpackFormat::Original},
    {"flac", UnpackFormat::Flac},
}};

// The result of the search is dereferenced unchecked, so a tab that can be active must have a row
// in CommandModes.
const CommandMode &commandMode(ModeTab tab) {
    return *std::find_if(CommandModes.begin(), CommandModes.end(),
                         [tab](const CommandMode &mode) { return mode.tab == tab; });
}

// Gives the option as it is typed: "q" becomes "-q" and "jobs" becomes "--jobs".
QString dashed(const QString &name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The value of a choice, or the usage error.
template <class Value, std::size_t N>
std::optional<Value> choice(const QString &option, const QString &text,
                            const std::array<Word<Value>, N> &words, QStringList &errors) {
    // Collects the words passed over, so that it holds the whole list by the time no word has
    // matched.
    QStringList known;
    for (const Word<Value> &word : words) {
        // The comparison is exact, case included: "skip" is taken for --existing, while "Skip"
        // ends in the error that lists "replace, skip, keep-both".
        if (text == QLatin1String(word.word))
            return word.value;
        known << QLatin1String(word.word);
    }
    // The three texts go into one arg call, which fills the places in a single pass; a "%3" typed
    // by the user is then printed as it is, not replaced.
    errors << tr("%1 に「%2」は使えません (%3 のいずれかです)")
                  .arg(dashed(option), text, known.join(QStringLiteral(", ")));
    return std::nullopt;
}

std::optional<int> number(const QString &option, const QString &text, int minimum, int maximum,
                          QStringList &errors) {
    bool ok = false;
    // toInt gives 0 for an empty text, for one that is no number and for one too large for an int,
    // so ok has to be checked as well as the range. With limits 1 and 16, "16" passes, "0" fails
    // on the range and "4x" fails on ok.
    const int value = text.toInt(&ok);
    if (ok && value >= minimum && value <= maximum)
        return value;
    // The user's text is filled in last, so a "%2" inside it is not taken for a place still to be
    // filled.
    errors << tr("%1 は %2 から %3 までの数です (「%4」は使えません)")
                  .arg(dashed(option))
                  .arg(minimum)
                  .arg(maximum)
                  .arg(text);
    return std::nullopt;
}

// On or off, as the last of the two options given says; none when neither is.
std::optional<bool> flag(const QCommandLineParser &parser, const QString &on) {
    // optionNames keeps the order of the command line, repeats included, so reading it backwards
    // meets the deciding option first: "--replaygain --no-replaygain" gives false, and the reverse
    // order gives true.
    const QStringList names = parser.optionNames();
    const QString off = QStringLiteral("no-") + on;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (*name == on || *name == off)
            return *name == on;
    }
    // Differs from false: applyRequest leaves the settings file's value alone for an empty
    // optional, but overwrites it for false.
    return std::nullopt;
}

QString helpText(QCommandLineParser &parser) {
    // Qt names the program as it was started, a whole path perhaps.
    QString text = parser.helpText();
    // value(0) gives an empty string if there are no arguments. indexOf finds an empty string at
    // 0, so without the isEmpty test below the program's name would be inserted in front of the
    // whole help.
    const QString started = QCoreApplication::arguments().value(0);
    if (const qsizetype at = text.indexOf(started); !started.isEmpty() && at >= 0)
        text.replace(at, started.size(), QStringLiteral("sorvane-batch"));
    // These numbers are written out in the text and have to agree with batchExitStatus (0, 1 and
    // 3) and UsageErrorStatus (2).
    return text + tr("\n終了コード: 0 すべての項目が「完了」か「中止」、1 "
                     "「エラー」か「中断」の項目がある、"
                     "2 使い方の誤り、3 ツールを起動できなかった\n");
}

} // namespace

// Each error gets the program's name in front and a line end. The status is that of a usage error
// even for an empty list, so callers check for errors first.
CommandLineEnd usageErrors(const QStringList &errors) {
    QString text;
    for (const QString &error : errors)
        text += QStringLiteral("sorvane-batch: ") + error + u'\n';
    return {text, UsageErrorStatus};
}

// Errors in the options' values do not end the parsing: they travel in the request, so that the
// caller can add those of the settings and paths. What does end it is a line Qt cannot parse, the
// help or the version.
std::variant<BatchRequest, CommandLineEnd> parseCommandLine(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Sorvane のバッチをウィンドウなしで実行します。ファイルはそのまま、フォルダはその中の"
           "ファイルを、Sorvane に追加したときと同じように一覧に加え、設定ファイルのオプションで"
           "処理します。"));
    // An empty valueName makes a switch that takes no value; with a name, the parser demands one.
    // The description arrives as the bare source text, marked for the translation tools where it
    // is written and translated here.
    const auto option = [&parser](const QStringList &names, const char *description,
                                  const QString &valueName = {}) {
        parser.addOption(QCommandLineOption(names, tr(description), valueName));
    };
    // Not Qt's own help option, which brings a --help-all for options a console program has not.
    option({QStringLiteral("h"), QStringLiteral("help")},
           QT_TRANSLATE_NOOP("CommandLine", "この説明を表示する"));
    option({QStringLiteral("mode")},
           QT_TRANSLATE_NOOP("CommandLine",
                             "モード: lossless (ロスレス)、hybrid (ハイブリッド)、unpack "
                             "(アンパック)、replaygain (リプレイゲイン)。既定は設定ファイルで"
                             "選ばれているタブ"),
           QStringLiteral("MODE"));
    option({QStringLiteral("jobs")}, QT_TRANSLATE_NOOP("CommandLine", "同時実行数 (1 から 16)"),
           QStringLiteral("N"));
    option({QStringLiteral("existing")},
           QT_TRANSLATE_NOOP("CommandLine", "既存のファイル: replace (上書きする)、skip "
                                            "(スキップする)、keep-both (両方残す)"),
           QStringLiteral("WHAT"));
    option({QStringLiteral("output")},
           QT_TRANSLATE_NOOP("CommandLine",
                             "出力フォルダ。空にすると各ファイルをソースと同じフォルダに書きます"),
           QStringLiteral("DIR"));
    option({QStringLiteral("unpack-format")},
           QT_TRANSLATE_NOOP("CommandLine", "アンパックの出力形式: original (元の形式)、flac"),
           QStringLiteral("FORMAT"));
    // The on and off forms are two unrelated switches to Qt, so giving both is no parse error;
    // flag settles which one counts. The same goes for the pairs below.
    option({QStringLiteral("delete-source")},
           QT_TRANSLATE_NOOP("CommandLine", "ソースファイルを削除する"));
    option({QStringLiteral("no-delete-source")},
           QT_TRANSLATE_NOOP("CommandLine", "ソースファイルを削除しない"));
    option(
        {QStringLiteral("replaygain")},
        QT_TRANSLATE_NOOP("CommandLine",
                          "圧縮したファイルにリプレイゲインを書き込む (ロスレスとハイブリッド)"));
    option({QStringLiteral("no-replaygain")},
           QT_TRANSLATE_NOOP("CommandLine", "リプレイゲインを書き込まない"));
    option({QStringLiteral("split-tracks")},
           QT_TRANSLATE_NOOP("CommandLine",
                             "キューシートのあるアルバムのファイルをトラックごとのファイルに分ける "
                             "(ロスレス、ハイブリッド、アンパック)"));
    option({QStringLiteral("no-split-tracks")},
           QT_TRANSLATE_NOOP("CommandLine", "トラックに分けない"));
    option({QStringLiteral("subfolders")},
           QT_TRANSLATE_NOOP("CommandLine", "フォルダはサブフォルダのファイルも追加する"));
    option({QStringLiteral("no-subfolders")},
           QT_TRANSLATE_NOOP("CommandLine", "フォルダはその中のファイルだけを追加する"));
    option({QStringLiteral("keep-folders")},
           QT_TRANSLATE_NOOP("CommandLine",
                             "出力フォルダの中に、追加したフォルダからのサブフォルダを作る"));
    option({QStringLiteral("no-keep-folders")},
           QT_TRANSLATE_NOOP("CommandLine", "出力をすべて出力フォルダに直接書く"));
    option({QStringLiteral("companions")},
           QT_TRANSLATE_NOOP("CommandLine",
                             "ソースの横の画像、ブックレット、ログなども出力フォルダにコピーする"));
    option({QStringLiteral("no-companions")},
           QT_TRANSLATE_NOOP("CommandLine", "ソースの横のファイルをコピーしない"));
    option({QStringLiteral("settings")},
           QT_TRANSLATE_NOOP("CommandLine", "オプションを読む設定ファイル (既定はウィンドウの"
                                            "設定ファイル)。書き込むことはありません"),
           QStringLiteral("FILE"));
    option({QStringLiteral("dry-run")},
           QT_TRANSLATE_NOOP("CommandLine", "何も実行せず、各項目の計画 (コマンド、書き込む"
                                            "ファイル、飛ばす理由) を表示する"));
    option({QStringLiteral("q"), QStringLiteral("quiet")},
           QT_TRANSLATE_NOOP("CommandLine", "「エラー」と「中断」の項目だけを表示する"));
    option({QStringLiteral("v"), QStringLiteral("verbose")},
           QT_TRANSLATE_NOOP("CommandLine", "各項目のログをすべて表示する"));
    option({QStringLiteral("version")}, QT_TRANSLATE_NOOP("CommandLine", "バージョンを表示する"));
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 tr("追加するファイルまたはフォルダ。「-」で始まる名前は「--」の"
                                    "後に"),
                                 QStringLiteral("[--] PATH..."));

    // parse skips the first item as the program's name, which arguments lacks, so one is put in
    // front; otherwise the first real argument would be lost. Unlike process, parse reports a
    // failure to its caller instead of printing it and ending the program.
    if (!parser.parse(QStringList{QStringLiteral("sorvane-batch")} + arguments)) {
        QStringList errors;
        for (const QString &unknown : parser.unknownOptionNames())
            errors << tr("不明なオプションです: %1").arg(dashed(unknown));
        // No unknown option means that the line failed for another reason, such as "--jobs" at the
        // end without its number, and Qt's own words describe that.
        if (errors.isEmpty())
            errors << parser.errorText();
        return usageErrors(errors);
    }
    // Help and version come before the values are checked, so "--help --jobs 99" still shows the
    // help with status 0, and neither needs a path. An unknown option beside them has already
    // ended in a usage error above.
    if (parser.isSet(QStringLiteral("help")))
        return CommandLineEnd{helpText(parser), 0};
    if (parser.isSet(QStringLiteral("version")))
        return CommandLineEnd{QStringLiteral("sorvane-batch " SORVANE_VERSION "\n"), 0};

    BatchRequest request;
    QStringList errors;
    // The parser gives an empty string both for an option left out and for one given an empty
    // value, hence the isSet test: "--output=" asks for output beside the sources, while no
    // --output keeps the folder of the settings file. Of a repeated option the last value counts.
    const auto value = [&parser](const char *name) {
        const QString option = QLatin1String(name);
        return parser.isSet(option) ? std::optional<QString>(parser.value(option)) : std::nullopt;
    };
    if (const std::optional<QString> text = value("mode")) {
        // Built from CommandModes, so that a mode added there is accepted here without a second
        // list to keep up.
        std::array<Word<ModeTab>, CommandModes.size()> words;
        std::transform(CommandModes.begin(), CommandModes.end(), words.begin(),
                       [](const CommandMode &mode) {
                           return Word<ModeTab>{mode.word, mode.tab};
                       });
        // After an unknown word the mode stays unset, as if --mode were missing; the entry in
        // errors is what keeps the batch from running in the settings file's mode.
        request.mode = choice(QStringLiteral("mode"), *text, words, errors);
    }
    if (const std::optional<QString> text = value("jobs"))
        request.jobs =
            number(QStringLiteral("jobs"), *text, JobCount::Minimum, JobCount::Maximum, errors);
    if (const std::optional<QString> text = value("existing"))
        request.existing = choice(QStringLiteral("existing"), *text, ExistingWords, errors);
    if (const std::optional<QString> text = value("output"))
        // From the current folder, as the shell user means it; empty: beside each source.
        request.outputFolder = text->isEmpty()
                                   ? QString()
                                   : QDir::toNativeSeparators(QFileInfo(*text).absoluteFilePath());
    if (const std::optional<QString> text = value("unpack-format"))
        request.unpackFormat =
            choice(QStringLiteral("unpack-format"), *text, UnpackFormatWords, errors);
    request.deleteSource = flag(parser, QStringLiteral("delete-source"));
    request.replayGain = flag(parser, QStringLiteral("replaygain"));
    request.splitTracks = flag(parser, QStringLiteral("split-tracks"));
    request.subfolders = flag(parser, QStringLiteral("subfolders"));
    request.keepFolders = flag(parser, QStringLiteral("keep-folders"));
    request.companions = flag(parser, QStringLiteral("companions"));
    if (const std::optional<QString> file = value("settings")) {
        // An empty settingsFile stands for the window's own file, so an empty value has to be
        // refused here or it would silently select that file.
        if (file->isEmpty())
            errors << tr("--settings にファイルを指定してください");
        request.settingsFile = *file;
    }
    request.dryRun = parser.isSet(QStringLiteral("dry-run"));
    const bool quiet = parser.isSet(QStringLiteral("quiet"));
    const bool verbose = parser.isSet(QStringLiteral("verbose"));
    if (quiet && verbose)
        errors << tr("-q と -v は一緒に使えません");
    request.verbosity = quiet ? Verbosity::Quiet : verbose ? Verbosity::Verbose : Verbosity::Normal;
    request.paths = parser.positionalArguments();
    // This is reached with value errors already in the list, so a missing path is reported along
    // with them.
    if (request.paths.isEmpty())
        errors << tr("追加するファイルまたはフォルダを指定してください");
    request.errors = errors;
    return request;
}

QStringList applyRequest(const BatchRequest &request, BatchOptions &options) {
    // The mode has to be settled first, because the table row that decides about the options below
    // is chosen by it.
    if (request.mode)
        options.activeTab = *request.mode;
    const CommandMode &mode = commandMode(options.activeTab);
    QStringList errors;
    // Adds an error and goes on, so one call can report several options. Options that do fit are
    // still written, which means the result is of use only if the returned list is empty.
    const auto notWithMode = [&](const char *option) {
        errors << tr("%1 はモード %2 では使えません")
                      .arg(QLatin1String(option), QLatin1String(mode.word));
    };
    if (request.outputFolder) {
        if (mode.outputFolder)
            *mode.outputFolder(options) = *request.outputFolder;
        else
            notWithMode("--output");
    }
    // The switches of the mode's own tab.
    for (const auto &[value, member, option, off] :
         {std::tuple(request.deleteSource, mode.deleteSource, "--delete-source",
                     "--no-delete-source"),
          std::tuple(request.replayGain, mode.replayGain, "--replaygain", "--no-replaygain"),
          std::tuple(request.splitTracks, mode.splitTracks, "--split-tracks",
                     "--no-split-tracks")}) {
        // Not given on the command line, so it is no error in any mode and the settings file's
        // value stays.
        if (!value)
            continue;
        // Switching off something the mode lacks is an error too, named as it was typed: "--mode
        // unpack --no-replaygain" complains about --no-replaygain.
        if (member)
            *member(options) = *value;
        else
            notWithMode(*value ? option : off);
    }
    if (request.unpackFormat) {
        if (options.activeTab == UnpackTab)
            options.unpackFormat = *request.unpackFormat;
        else
            notWithMode("--unpack-format");
    }
    // The tree and the companions go below the output folder, which ReplayGain has not.
    for (const auto &[value, option, off, member] :
         {std::tuple(request.keepFolders, "--keep-folders", "--no-keep-folders",
                     &BatchOptions::keepFolders),
          std::tuple(request.companions, "--companions", "--no-companions",
                     &BatchOptions::companions)}) {
        if (!value)
            continue;
        // These two options are single fields shared by the modes, so there is no getter to test;
        // having an output folder is what decides. With "replaygain" both are refused.
        if (mode.outputFolder)
            options.*member = *value;
        else
            notWithMode(*value ? option : off);
    }
    // The remaining three apply in whichever mode is active, so they are set without a check.
    if (request.subfolders)
        options.subfolders = *request.subfolders;
    if (request.jobs)
        options.jobs = *request.jobs;
    if (request.existing)
        options.existing = *request.existing;
    return errors;
}
