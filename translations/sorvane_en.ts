<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>AddFilesDialog</name>
    <message>
        <source>WavPack ファイル</source>
        <translation>WavPack files</translation>
    </message>
    <message>
        <source>Wave ファイル</source>
        <translation>Wave files</translation>
    </message>
    <message>
        <source>すべてのファイル</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>音声ファイル</source>
        <translation>Audio files</translation>
    </message>
</context>
<context>
    <name>AlbumSplitPlan</name>
    <message>
        <source>出力先をオプションの語で指定しているため、トラックに分けません</source>
        <translation>Not split into tracks: the options' own words name the output</translation>
    </message>
</context>
<context>
    <name>AlbumSteps</name>
    <message>
        <source>キューシートで %1 トラックに分けます (%2 サンプル、%3 Hz)</source>
        <translation>Splitting into %1 tracks by the cue sheet (%2 samples, %3 Hz)</translation>
    </message>
    <message>
        <source>トラック %1: %2 (サンプル %3 - %4、%5)</source>
        <translation>Track %1: %2 (samples %3 - %4, %5)</translation>
    </message>
    <message>
        <source>トラックに分け終えなかったため、書いたファイルを削除しました: %1</source>
        <translation>Deleted the file written, as the image was not split to the end: %1</translation>
    </message>
    <message>
        <source>トラックの音声を確かめました (MD5 %1)</source>
        <translation>The track's audio is proven the same as the image's (MD5 %1)</translation>
    </message>
    <message>
        <source>トラックの音声を確かめられません: %1</source>
        <translation>The track's audio cannot be proven the same as the image's: %1</translation>
    </message>
</context>
<context>
    <name>AlbumImage</name>
    <message>
        <source>キューシートに複数のファイルがあるため、トラックに分けません: %1</source>
        <translation>not split into tracks, as the cue sheet names several files: %1</translation>
    </message>
    <message>
        <source>キューシートの最初のトラックより前に FILE の行がないため、トラックに分けません</source>
        <translation>not split into tracks, as the cue sheet has no FILE line before its first track</translation>
    </message>
    <message>
        <source>キューシートに番号の読めないトラックがあるため、トラックに分けません</source>
        <translation>not split into tracks, as a track of the cue sheet has no number that can be read</translation>
    </message>
    <message>
        <source>キューシートのトラック %1 が前のトラック %2 の後の番号でないため、トラックに分けません</source>
        <translation>not split into tracks, as track %1 of the cue sheet is not numbered after track %2 before it</translation>
    </message>
    <message>
        <source>キューシートのトラック %1 が音声のトラックでない (%2) ため、トラックに分けません</source>
        <translation>not split into tracks, as track %1 of the cue sheet is no audio track (%2)</translation>
    </message>
    <message>
        <source>キューシートのトラック %1 に INDEX 01 がないため、トラックに分けません</source>
        <translation>not split into tracks, as track %1 of the cue sheet has no INDEX 01</translation>
    </message>
    <message>
        <source>キューシートがないため、トラックに分けません</source>
        <translation>not split into tracks, as there is no cue sheet</translation>
    </message>
    <message>
        <source>キューシートにトラックがないため、トラックに分けません</source>
        <translation>not split into tracks, as the cue sheet has no tracks</translation>
    </message>
    <message>
        <source>サンプリング周波数がわからないため、トラックに分けません</source>
        <translation>not split into tracks, as the sample rate is unknown</translation>
    </message>
    <message>
        <source>音声の長さがわからないため、トラックに分けません</source>
        <translation>not split into tracks, as the length of the audio is unknown</translation>
    </message>
    <message>
        <source>トラック %1 の INDEX 01 (%2) が %3 Hz ではサンプルの区切りに当たらないため、トラックに分けません</source>
        <translation>not split into tracks, as the INDEX 01 of track %1 (%2) falls between two samples at %3 Hz</translation>
    </message>
    <message>
        <source>トラック %1 の INDEX 01 (%2) が音声の終わり (%3) 以降にあるため、トラックに分けません</source>
        <translation>not split into tracks, as the INDEX 01 of track %1 (%2) is not before the end of the audio (%3)</translation>
    </message>
    <message>
        <source>トラック %1 の INDEX 01 (%2) がトラック %3 の INDEX 01 (%4) より後にないため、トラックに分けません</source>
        <translation>not split into tracks, as the INDEX 01 of track %1 (%2) is not after that of track %3 (%4)</translation>
    </message>
</context>
<context>
    <name>BatchCommand</name>
    <message>
        <source>設定ファイルが見つかりません: %1</source>
        <translation>Settings file not found: %1</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダが見つかりません: %1</source>
        <translation>File or folder not found: %1</translation>
    </message>
    <message>
        <source>フォルダの中を読めません: %1</source>
        <translation>Cannot list the folder: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 にはファイルがありません。サブフォルダ %n 個は --subfolders で追加できます</source>
        <translation>
            <numerusform>%1 holds no files; --subfolders adds its %n subfolder</numerusform>
            <numerusform>%1 holds no files; --subfolders adds its %n subfolders</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchSummary</name>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 分 %2 秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>完了 %1</source>
        <translation>%1 done</translation>
    </message>
    <message>
        <source>エラー %1</source>
        <translation>%1 failed</translation>
    </message>
    <message>
        <source>中止 %1</source>
        <translation>%1 skipped</translation>
    </message>
    <message>
        <source>中断 %1</source>
        <translation>%1 stopped</translation>
    </message>
</context>
<context>
    <name>ChildProcess</name>
    <message>
        <source>終了コード %1</source>
        <translation>Exit code %1</translation>
    </message>
    <message>
        <source>%1: %2、%3: %4</source>
        <translation>%1: %2, %3: %4</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 に「%2」は使えません (%3 のいずれかです)</source>
        <translation>%1 cannot be &quot;%2&quot; (it is one of %3)</translation>
    </message>
    <message>
        <source>%1 は %2 から %3 までの数です (「%4」は使えません)</source>
        <translation>%1 takes a number from %2 to %3, not &quot;%4&quot;</translation>
    </message>
    <message>
        <source>
終了コード: 0 すべての項目が「完了」か「中止」、1 「エラー」か「中断」の項目がある、2 使い方の誤り、3 ツールを起動できなかった
</source>
        <translation>
Exit status: 0 every entry Done or Skipped, 1 an entry Error or Stopped, 2 a usage error, 3 a tool could not be started
</translation>
    </message>
    <message>
        <source>Sorvane のバッチをウィンドウなしで実行します。ファイルはそのまま、フォルダはその中のファイルを、Sorvane に追加したときと同じように一覧に加え、設定ファイルのオプションで処理します。</source>
        <translation>Runs a Sorvane batch without the window. Files are added as they are and folders with the files inside them, as Sorvane adds them, and run with the options of the settings file.</translation>
    </message>
    <message>
        <source>この説明を表示する</source>
        <translation>Show this help</translation>
    </message>
    <message>
        <source>モード: lossless (ロスレス)、hybrid (ハイブリッド)、unpack (アンパック)、replaygain (リプレイゲイン)。既定は設定ファイルで選ばれているタブ</source>
        <translation>Mode: lossless, hybrid, unpack, replaygain (ReplayGain). By default the tab chosen in the settings file</translation>
    </message>
    <message>
        <source>同時実行数 (1 から 16)</source>
        <translation>Parallel jobs (1 to 16)</translation>
    </message>
    <message>
        <source>既存のファイル: replace (上書きする)、skip (スキップする)、keep-both (両方残す)</source>
        <translation>Existing files: replace, skip, keep-both</translation>
    </message>
    <message>
        <source>出力フォルダ。空にすると各ファイルをソースと同じフォルダに書きます</source>
        <translation>Output folder. Empty: each file is written beside its source</translation>
    </message>
    <message>
        <source>アンパックの出力形式: original (元の形式)、flac</source>
        <translation>Unpack&apos;s output format: original, flac</translation>
    </message>
    <message>
        <source>ソースファイルを削除する</source>
        <translation>Delete the source file</translation>
    </message>
    <message>
        <source>ソースファイルを削除しない</source>
        <translation>Keep the source file</translation>
    </message>
    <message>
        <source>圧縮したファイルにリプレイゲインを書き込む (ロスレスとハイブリッド)</source>
        <translation>Write ReplayGain into the compressed files (lossless and hybrid)</translation>
    </message>
    <message>
        <source>リプレイゲインを書き込まない</source>
        <translation>Write no ReplayGain</translation>
    </message>
    <message>
        <source>キューシートのあるアルバムのファイルをトラックごとのファイルに分ける (ロスレス、ハイブリッド、アンパック)</source>
        <translation>Split an album file that has a cue sheet into one file per track (lossless, hybrid and unpack)</translation>
    </message>
    <message>
        <source>トラックに分けない</source>
        <translation>Do not split into tracks</translation>
    </message>
    <message>
        <source>オプションを読む設定ファイル (既定はウィンドウの設定ファイル)。書き込むことはありません</source>
        <translation>The settings file to read the options from (by default the window&apos;s); it is never written</translation>
    </message>
    <message>
        <source>何も実行せず、各項目の計画 (コマンド、書き込むファイル、飛ばす理由) を表示する</source>
        <translation>Run nothing: show each entry&apos;s plan (its commands, the files it would write, or why it would be skipped)</translation>
    </message>
    <message>
        <source>「エラー」と「中断」の項目だけを表示する</source>
        <translation>Show only the entries that read Error or Stopped</translation>
    </message>
    <message>
        <source>各項目のログをすべて表示する</source>
        <translation>Show each entry&apos;s whole log</translation>
    </message>
    <message>
        <source>バージョンを表示する</source>
        <translation>Show the version</translation>
    </message>
    <message>
        <source>追加するファイルまたはフォルダ。「-」で始まる名前は「--」の後に</source>
        <translation>Files or folders to add; a name starting with &quot;-&quot; after &quot;--&quot;</translation>
    </message>
    <message>
        <source>不明なオプションです: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>--settings にファイルを指定してください</source>
        <translation>--settings needs a file</translation>
    </message>
    <message>
        <source>-q と -v は一緒に使えません</source>
        <translation>-q and -v do not go together</translation>
    </message>
    <message>
        <source>追加するファイルまたはフォルダを指定してください</source>
        <translation>Name the files or folders to add</translation>
    </message>
    <message>
        <source>%1 はモード %2 では使えません</source>
        <translation>%1 does not go with the mode %2</translation>
    </message>
    <message>
        <source>フォルダはサブフォルダのファイルも追加する</source>
        <translation>Add the files of a folder&apos;s subfolders too</translation>
    </message>
    <message>
        <source>フォルダはその中のファイルだけを追加する</source>
        <translation>Add only the files directly inside a folder</translation>
    </message>
    <message>
        <source>出力フォルダの中に、追加したフォルダからのサブフォルダを作る</source>
        <translation>Keep the folders below an added folder inside the output folder</translation>
    </message>
    <message>
        <source>出力をすべて出力フォルダに直接書く</source>
        <translation>Write every output directly into the output folder</translation>
    </message>
    <message>
        <source>ソースの横の画像、ブックレット、ログなども出力フォルダにコピーする</source>
        <translation>Copy the covers, booklets, logs and such beside the sources into the output folder</translation>
    </message>
    <message>
        <source>ソースの横のファイルをコピーしない</source>
        <translation>Copy nothing from beside the sources</translation>
    </message>
</context>
<context>
    <name>ConsoleBatch</name>
    <message>
        <source>中断しています。実行中のツールの終了を待ちます</source>
        <translation>Stopping: waiting for the running tools to end</translation>
    </message>
    <message>
        <source>実行中のツールにもう一度中断を送りました</source>
        <translation>Sent the break to the running tools again</translation>
    </message>
</context>
<context>
    <name>CueSheetText</name>
    <message>
        <source>キューシートの文字コードがわかりません</source>
        <translation>the cue sheet&apos;s encoding is unknown</translation>
    </message>
    <message>
        <source>キューシートを %1 として読めません</source>
        <translation>the cue sheet cannot be read as %1</translation>
    </message>
    <message>
        <source>キューシートを開けません: %1 (%2)</source>
        <translation>the cue sheet cannot be opened: %1 (%2)</translation>
    </message>
    <message>
        <source>キューシートが大きすぎます: %1</source>
        <translation>the cue sheet is too large: %1</translation>
    </message>
</context>
<context>
    <name>DryRun</name>
    <message>
        <source>フォルダを作成: %1</source>
        <translation>Make folder: %1</translation>
    </message>
    <message>
        <source>書き込み: %1</source>
        <translation>Write: %1</translation>
    </message>
    <message>
        <source>削除: %1</source>
        <translation>Delete: %1</translation>
    </message>
    <message>
        <source>その後、アルバムの新しいファイルに wvgain でリプレイゲインを書き込みます</source>
        <translation>Then wvgain writes ReplayGain into the album&apos;s new files</translation>
    </message>
    <message>
        <source>上のアルバムの wvgain に含まれます</source>
        <translation>In the wvgain call of its album above</translation>
    </message>
    <message>
        <source>コピー: %1 → %2</source>
        <translation>Copy: %1 → %2</translation>
    </message>
</context>
<context>
    <name>EntryPlan</name>
    <message>
        <source>このモードで扱うのは %1 です</source>
        <translation>This mode takes %1</translation>
    </message>
    <message>
        <source>出力先にファイルがあります: %1</source>
        <translation>Output file exists: %1</translation>
    </message>
    <message>
        <source>同じ出力先に書く項目が実行中です: %1</source>
        <translation>A running entry writes the same output: %1</translation>
    </message>
    <message>
        <source>DSD の音声は FLAC に書けません</source>
        <translation>FLAC cannot hold DSD audio</translation>
    </message>
    <message>
        <source>浮動小数点の音声は FLAC に書けません</source>
        <translation>FLAC cannot hold floating-point audio</translation>
    </message>
    <message>
        <source>%1 チャンネルの音声は FLAC に書けません (%2 チャンネルまで)</source>
        <translation>FLAC cannot hold %1 channels (up to %2)</translation>
    </message>
    <message>
        <source>FLAC との変換では、出力先をオプションの語で指定できません</source>
        <translation>With FLAC, the output cannot be named by options</translation>
    </message>
</context>
<context>
    <name>EntryRecipe</name>
    <message>
        <source>ソースファイルを読めません: %1</source>
        <translation>Cannot read the source file: %1</translation>
    </message>
    <message>
        <source>ソースファイルがありません: %1</source>
        <translation>The source file is not there: %1</translation>
    </message>
    <message>
        <source>ソースファイルがないため、書いたファイルを残しました: %1</source>
        <translation>Kept what was written, as the source file is gone: %1</translation>
    </message>
    <message>
        <source>エラーのため、書いたファイルを削除しました: %1</source>
        <translation>Removed what was written, as the entry failed: %1</translation>
    </message>
</context>
<context>
    <name>EntryRun</name>
    <message>
        <source>中断しました</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>中断を送れません: %1</source>
        <translation>Cannot send the break: %1</translation>
    </message>
</context>
<context>
    <name>FolderChooser</name>
    <message>
        <source>Chose a folder</source>
        <translation>Choose a folder</translation>
    </message>
</context>
<context>
    <name>GainCall</name>
    <message>
        <source>中断を送れません: %1</source>
        <translation>Cannot send the break: %1</translation>
    </message>
    <message>
        <source>wvgain は値を書き込みませんでした</source>
        <translation>wvgain wrote no values</translation>
    </message>
</context>
<context>
    <name>GainQueue</name>
    <message>
        <source>同じファイルがこのアルバムの前の項目にあります</source>
        <translation>The same file is in an earlier entry of this album</translation>
    </message>
</context>
<context>
    <name>HybridPage</name>
    <message>
        <source>品質</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>ビットレート</source>
        <translation>Bit rate</translation>
    </message>
    <message>
        <source>追加オプション</source>
        <translation>Extra options</translation>
    </message>
    <message>
        <source>指定する</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>一般</source>
        <translation>General</translation>
    </message>
    <message>
        <source>補正ファイルを作成する</source>
        <translation>Create correction file</translation>
    </message>
    <message>
        <source>自己展開実行ファイルを作成する</source>
        <translation>Create self-extracting file</translation>
    </message>
    <message>
        <source>ソースファイルを削除する</source>
        <translation>Delete source file</translation>
    </message>
    <message>
        <source>タイムスタンプをコピーする</source>
        <translation>Copy time stamp</translation>
    </message>
    <message>
        <source>コマンドを最小化で実行</source>
        <translation>Run commands minimized</translation>
    </message>
    <message>
        <source>リプレイゲインを書き込む</source>
        <translation>Write ReplayGain</translation>
    </message>
    <message>
        <source>出力フォルダ</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>キューシートでトラックに分ける</source>
        <translation>Split into tracks by cue sheet</translation>
    </message>
    <message>
        <source>キューシートのあるアルバムのファイルを、トラックごとに「01 - 曲名」のようなファイルに分けます。</source>
        <translation>Splits an album file that has a cue sheet into one file per track, named like “01 - Title”.</translation>
    </message>
</context>
<context>
    <name>Id3Tags</name>
    <message>
        <source>ID3v2 のフレーム %1</source>
        <translation>the ID3v2 frame %1</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>%1 に書き込めません</source>
        <translation>Cannot write to %1</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>JobLog</name>
    <message>
        <source>[… 途中の %1 バイトを省略しました …]</source>
        <translation>[… %1 bytes left out …]</translation>
    </message>
</context>
<context>
    <name>JobStatus</name>
    <message>
        <source>完了</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>中断</source>
        <translation>Stopped</translation>
    </message>
</context>
<context>
    <name>LogViewer</name>
    <message>
        <source>ログ - %1</source>
        <translation>Log - %1</translation>
    </message>
    <message>
        <source>まだ何も実行されていません</source>
        <translation>Nothing has run yet</translation>
    </message>
</context>
<context>
    <name>LoggedStart</name>
    <message>
        <source>起動できません: %1</source>
        <translation>Cannot start: %1</translation>
    </message>
</context>
<context>
    <name>LosslessPage</name>
    <message>
        <source>モード</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>追加オプション</source>
        <translation>Extra options</translation>
    </message>
    <message>
        <source>指定する</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>一般</source>
        <translation>General</translation>
    </message>
    <message>
        <source>ソースファイルを削除する</source>
        <translation>Delete source file</translation>
    </message>
    <message>
        <source>自己展開実行ファイルを作成する</source>
        <translation>Create self-extracting file</translation>
    </message>
    <message>
        <source>タイムスタンプをコピーする</source>
        <translation>Copy time stamp</translation>
    </message>
    <message>
        <source>Raw モード</source>
        <translation>Raw mode</translation>
    </message>
    <message>
        <source>コマンドを最小化で実行</source>
        <translation>Run commands minimized</translation>
    </message>
    <message>
        <source>リプレイゲインを書き込む</source>
        <translation>Write ReplayGain</translation>
    </message>
    <message>
        <source>出力フォルダ</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>キューシートでトラックに分ける</source>
        <translation>Split into tracks by cue sheet</translation>
    </message>
    <message>
        <source>キューシートのあるアルバムのファイルを、トラックごとに「01 - 曲名」のようなファイルに分けます。</source>
        <translation>Splits an album file that has a cue sheet into one file per track, named like “01 - Title”.</translation>
    </message>
</context>
<context>
    <name>OutputFolder</name>
    <message>
        <source>出力フォルダを作成できません: %1 (%2)</source>
        <translation>Cannot create the output folder: %1 (%2)</translation>
    </message>
    <message>
        <source>出力先のフォルダ %1 はありません</source>
        <translation>The output folder %1 does not exist</translation>
    </message>
    <message>
        <source>出力先のフォルダ %1 は書き込みできません</source>
        <translation>The output folder %1 is not writable</translation>
    </message>
</context>
<context>
    <name>PipedAudioEnd</name>
    <message>
        <source>音声の MD5 が一致しません: 元 %1、出力 %2</source>
        <translation>The audio&apos;s MD5 differs: source %1, output %2</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>書きかけのファイルを削除しました: %1</source>
        <translation>Removed the unfinished file: %1</translation>
    </message>
    <message>
        <source>書きかけのファイルを削除できません: %1 (%2)</source>
        <translation>Cannot remove the unfinished file: %1 (%2)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>照合できる MD5 署名がないため、音声を照合していません</source>
        <translation>No MD5 signature to compare: the audio was not checked</translation>
    </message>
    <message>
        <source>音声の MD5 が一致しました: %1</source>
        <translation>The audio&apos;s MD5 matches: %1</translation>
    </message>
    <message>
        <source>音声を照合できないため、ソースファイルを残しました: %1</source>
        <translation>Kept the source file, as the audio could not be checked: %1</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>シグナル %1 (SIG%2) で終了</source>
        <translation>Ended by signal %1 (SIG%2)</translation>
    </message>
    <message>
        <source>シグナル %1 で終了</source>
        <translation>Ended by signal %1</translation>
    </message>
    <message>
        <source>異常終了 (0x%1)</source>
        <translation>Ended abnormally (0x%1)</translation>
    </message>
</context>
<context>
    <name>ProgressLine</name>
    <message>
        <source>%1% · %2/%3 件 · %4</source>
        <translation>%1% · %2/%3 · %4</translation>
    </message>
</context>
<context>
    <name>ReplayGainPage</name>
    <message>
        <source>追加オプション</source>
        <translation>Extra options</translation>
    </message>
    <message>
        <source>指定する</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>一般</source>
        <translation>General</translation>
    </message>
    <message>
        <source>アルバムゲインも計算する</source>
        <translation>Album gain too</translation>
    </message>
    <message>
        <source>値のあるファイルは飛ばす</source>
        <translation>Skip files that have values</translation>
    </message>
    <message>
        <source>アルバムは、同じフォルダにあってアルバムタグが同じファイルです。タグのないファイルは、フォルダごとに 1 つのアルバムになります。</source>
        <translation>An album is the files in one folder that share an album tag; the files of a folder without one make one album.</translation>
    </message>
</context>
<context>
    <name>SelfExtractorStep</name>
    <message>
        <source>自己展開実行ファイルを作成: %1</source>
        <translation>Making the self-extracting file: %1</translation>
    </message>
    <message>
        <source>自己展開実行ファイルが復元するのは、FLAC をデコードした WAV です</source>
        <translation>The self-extracting file restores the decoded FLAC as WAV</translation>
    </message>
</context>
<context>
    <name>SorvaneApplication</name>
    <message>
        <source>不明なエラーが発生しました</source>
        <translation>An unknown error occurred</translation>
    </message>
</context>
<context>
    <name>IntakeReport</name>
    <message>
        <source>「%1」</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>次のファイルまたはフォルダが見つからないため、追加しませんでした。</source>
        <translation>These files or folders were not found and were not added:</translation>
    </message>
    <message>
        <source>次のフォルダを読めなかったため、その中のファイルは追加しませんでした。</source>
        <translation>These folders could not be read, and the files in them were not added:</translation>
    </message>
    <message numerus="yes">
        <source>「%1」にはファイルがありません。サブフォルダ %n 個は、「サブフォルダも追加する」で追加できます</source>
        <translation>
            <numerusform>“%1” holds no files. Its subfolder can be added with “Include subfolders”.</numerusform>
            <numerusform>“%1” holds no files. Its %n subfolders can be added with “Include subfolders”.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SourceSteps</name>
    <message>
        <source>タイムスタンプをコピーできません: %1 (%2)</source>
        <translation>Cannot copy the time stamp: %1 (%2)</translation>
    </message>
    <message>
        <source>ソースファイルを削除しました: %1</source>
        <translation>Deleted the source file: %1</translation>
    </message>
    <message>
        <source>ソースファイルを削除できません: %1 (%2)</source>
        <translation>Cannot delete the source file: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>TSorvaneMain</name>
    <message>
        <source>ファイルを追加</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>フォルダを追加</source>
        <translation>Add folder</translation>
    </message>
    <message>
        <source>サブフォルダも追加する</source>
        <translation>Include subfolders</translation>
    </message>
    <message>
        <source>フォルダ構成を保つ</source>
        <translation>Keep folder structure</translation>
    </message>
    <message>
        <source>画像やログも写す</source>
        <translation>Copy covers, booklets and logs</translation>
    </message>
    <message>
        <source>出力先: %1</source>
        <translation>Outputs go to: %1</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>すべて削除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>最前面に表示</source>
        <translation>Stay on top</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>中断</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>実行</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>ロスレス</source>
        <translation>Lossless</translation>
    </message>
    <message>
        <source>ハイブリッド</source>
        <translation>Hybrid</translation>
    </message>
    <message>
        <source>アンパック</source>
        <translation>Unpack</translation>
    </message>
    <message>
        <source>リプレイゲイン</source>
        <translation>ReplayGain</translation>
    </message>
    <message>
        <source>例外</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>ログを表示</source>
        <translation>Show log</translation>
    </message>
    <message>
        <source>フォルダを開く</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>フォルダ %1 を開けませんでした</source>
        <translation>Could not open the folder %1</translation>
    </message>
    <message>
        <source>同時実行数</source>
        <translation>Parallel jobs</translation>
    </message>
    <message>
        <source>既存のファイル</source>
        <translation>Existing files</translation>
    </message>
    <message>
        <source>上書きする</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>スキップする</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>両方残す</source>
        <translation>Keep both</translation>
    </message>
    <message>
        <source>完了した項目を削除</source>
        <translation>Remove finished entries</translation>
    </message>
</context>
<context>
    <name>TagCarrying</name>
    <message>
        <source>キューシートを書けません: %1 (%2)</source>
        <translation>Cannot write the cue sheet: %1 (%2)</translation>
    </message>
    <message>
        <source>キューシートを書きました: %1</source>
        <translation>Wrote the cue sheet: %1</translation>
    </message>
    <message>
        <source>引き継げなかったものがあるため、ソースファイルを残しました: %1</source>
        <translation>Kept the source file, as not everything was carried: %1</translation>
    </message>
</context>
<context>
    <name>TagLibrary</name>
    <message>
        <source>タグのライブラリを読み込めません: %1</source>
        <translation>the tag library cannot be loaded: %1</translation>
    </message>
</context>
<context>
    <name>TagReading</name>
    <message>
        <source>FLAC のメタデータを読めません</source>
        <translation>the FLAC&apos;s metadata cannot be read</translation>
    </message>
    <message>
        <source>ID3 チャンクを読めません</source>
        <translation>the ID3 chunk cannot be read</translation>
    </message>
    <message>
        <source>DSF の ID3v2 タグを読めません</source>
        <translation>the DSF&apos;s ID3v2 tag cannot be read</translation>
    </message>
    <message>
        <source>APEv2 のバイナリ項目 %1</source>
        <translation>the APEv2 binary item %1</translation>
    </message>
</context>
<context>
    <name>TagReport</name>
    <message numerus="yes">
        <source>タグ %n 項目</source>
        <translation>
            <numerusform>%n tag item</numerusform>
            <numerusform>%n tag items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>画像 %n 枚</source>
        <translation>
            <numerusform>%n picture</numerusform>
            <numerusform>%n pictures</numerusform>
        </translation>
    </message>
    <message>
        <source>%1、%2を引き継ぎました</source>
        <translation>Carried %1 and %2</translation>
    </message>
    <message>
        <source>%1、%2、キューシートを引き継ぎました</source>
        <translation>Carried %1, %2 and the cue sheet</translation>
    </message>
    <message numerus="yes">
        <source>タグ %1: 値 %n 個</source>
        <translation>
            <numerusform>Tag %1: %n value</numerusform>
            <numerusform>Tag %1: %n values</numerusform>
        </translation>
    </message>
    <message>
        <source>種類 %1</source>
        <translation>type %1</translation>
    </message>
    <message numerus="yes">
        <source>画像 %1: %2、%n バイト</source>
        <translation>
            <numerusform>Picture %1: %2, %n byte</numerusform>
            <numerusform>Picture %1: %2, %n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>画像 %1 は WavPack のツールが書くタグの上限 1 MB を超えます。Sorvane が書きましたが、読めない機器もあります</source>
        <translation>Picture %1 is over the 1 MB of tag that WavPack&apos;s tools write. Sorvane wrote it, but some devices cannot read it</translation>
    </message>
    <message numerus="yes">
        <source>キューシート: %n 行</source>
        <translation>
            <numerusform>Cue sheet: %n line</numerusform>
            <numerusform>Cue sheet: %n lines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>キューシート: %n 行、%1 から変換</source>
        <translation>
            <numerusform>Cue sheet: %n line, converted from %1</numerusform>
            <numerusform>Cue sheet: %n lines, converted from %1</numerusform>
        </translation>
    </message>
    <message>
        <source>引き継げませんでした: %1</source>
        <translation>Not carried: %1</translation>
    </message>
</context>
<context>
    <name>FinishedOutputs</name>
    <message>
        <source>出力先にファイルがあります: %1</source>
        <translation>Output file exists: %1</translation>
    </message>
    <message>
        <source>書いたファイルを %1 にできません: %2 (%3)</source>
        <translation>Cannot give the file written the name %1: %2 (%3)</translation>
    </message>
    <message>
        <source>一時ファイルを削除できません: %1 (%2)</source>
        <translation>Cannot delete the temporary file: %1 (%2)</translation>
    </message>
    <message>
        <source>書いたファイルを削除できません: %1 (%2)</source>
        <translation>Cannot delete the file written: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ToolStep</name>
    <message>
        <source>一時ファイルの名前がふさがっています: %1</source>
        <translation>The temporary file's name is taken: %1</translation>
    </message>
</context>
<context>
    <name>TagWriting</name>
    <message>
        <source>タグを書けません: %1</source>
        <translation>Cannot write the tags: %1</translation>
    </message>
    <message>
        <source>書いたタグを読み返すと一致しません: %1</source>
        <translation>The tags read back differ from those written: %1</translation>
    </message>
</context>
<context>
    <name>UnpackPage</name>
    <message>
        <source>出力形式</source>
        <translation>Output format</translation>
    </message>
    <message>
        <source>元の形式</source>
        <translation>Original format</translation>
    </message>
    <message>
        <source>追加オプション</source>
        <translation>Extra options</translation>
    </message>
    <message>
        <source>指定する</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>一般</source>
        <translation>General</translation>
    </message>
    <message>
        <source>検証のみ行う</source>
        <translation>Verify only</translation>
    </message>
    <message>
        <source>ソースファイルを削除する</source>
        <translation>Delete source file</translation>
    </message>
    <message>
        <source>タイムスタンプをコピーする</source>
        <translation>Copy time stamp</translation>
    </message>
    <message>
        <source>コマンドを最小化で実行</source>
        <translation>Run commands minimized</translation>
    </message>
    <message>
        <source>出力フォルダ</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>キューシートでトラックに分ける</source>
        <translation>Split into tracks by cue sheet</translation>
    </message>
    <message>
        <source>キューシートのあるアルバムのファイルを、トラックごとに「01 - 曲名」のようなファイルに分けます。</source>
        <translation>Splits an album file that has a cue sheet into one file per track, named like “01 - Title”.</translation>
    </message>
</context>
<context>
    <name>WindowClosing</name>
    <message>
        <source>設定を保存できませんでした。保存せずに終了しますか?</source>
        <translation>The settings could not be saved. Quit without saving them?</translation>
    </message>
    <message>
        <source>処理中です。中断して終了しますか?</source>
        <translation>Files are still being processed. Stop and quit?</translation>
    </message>
</context>
</TS>
