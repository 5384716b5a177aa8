<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>RunResultBox</name>
    <message>
        <source>Kept %1</source>
        <translation>%1 は残しました</translation>
    </message>
    <message>
        <source>Removed %1</source>
        <translation>%1 を削除しました</translation>
    </message>
    <message>
        <source>Cannot remove %1: %2</source>
        <translation>%1 を削除できません: %2</translation>
    </message>
    <message>
        <source>Nothing left by earlier runs was found any more.</source>
        <translation>以前の実行が残したものはもう見つかりませんでした。</translation>
    </message>
    <message>
        <source>Not everything earlier runs left could be removed:</source>
        <translation>以前の実行が残したものを一部削除できませんでした:</translation>
    </message>
    <message>
        <source>What earlier runs left is removed:</source>
        <translation>以前の実行が残したものを削除しました:</translation>
    </message>
    <message>
        <source>Proven by the drive&apos;s own counters: %1</source>
        <translation>ドライブ自身のカウンターで確認済み: %1</translation>
    </message>
    <message>
        <source>Storage: %1</source>
        <translation>ストレージ: %1</translation>
    </message>
    <message>
        <source>The run did not measure everything as it should:</source>
        <translation>一部のテストが正しく計測できませんでした:</translation>
    </message>
    <message>
        <source>Left on the drive by earlier runs that could not clean up:</source>
        <translation>後片付けできなかった以前の実行がドライブに残したもの:</translation>
    </message>
    <message>
        <source>Remove Leftovers</source>
        <translation>残りを削除</translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>バージョン情報 VELMORA(&amp;A)...</source>
        <translation>バージョン情報 VELMORA(&amp;A)...</translation>
    </message>
    <message>
        <source>ベンチマークを行うドライブを設定出来ます</source>
        <translation>ベンチマークを行うドライブを設定出来ます</translation>
    </message>
    <message>
        <source>ベンチマーク時に使用する容量を指定出来ます。</source>
        <translation>ベンチマーク時に使用する容量を指定出来ます。</translation>
    </message>
</context>
<context>
    <name>velmora::AboutDialog</name>
    <message>
        <source>バージョン情報 VELMORA</source>
        <translation>バージョン情報 VELMORA</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 The VELMORA developers</source>
        <translation>Copyright (C) 2026 VELMORA 開発者一同</translation>
    </message>
</context>
<context>
    <name>velmora::BenchDialog</name>
    <message>
        <source>Copy report</source>
        <translation>レポートをコピー</translation>
    </message>
    <message>
        <source>Storage: %1</source>
        <translation>ストレージ: %1</translation>
    </message>
    <message>
        <source>%1 MB free</source>
        <translation>空き %1 MB</translation>
    </message>
    <message>
        <source>Operation/min</source>
        <translation>回/分</translation>
    </message>
    <message>
        <source>KByte/Sec</source>
        <translation>KB/秒</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>深度</translation>
    </message>
    <message>
        <source>KB/s</source>
        <translation>KB/秒</translation>
    </message>
    <message>
        <source>operations per minute</source>
        <translation>回/分</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>ドライブ</translation>
    </message>
    <message>
        <source>Test size</source>
        <translation>テストサイズ</translation>
    </message>
    <message>
        <source>Copy size</source>
        <translation>コピーサイズ</translation>
    </message>
    <message>
        <source>Copy scores in operations per minute</source>
        <translation>コピーの値を毎分の回数で表示</translation>
    </message>
    <message>
        <source>Copy scores in KB/s</source>
        <translation>コピーの値を KB/秒 で表示</translation>
    </message>
    <message>
        <source>Queue depth...</source>
        <translation>キュー深度...</translation>
    </message>
    <message>
        <source>Sustained write...</source>
        <translation>連続書き込み...</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>履歴...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>Other windows and help</source>
        <translation>ほかのウィンドウとヘルプ</translation>
    </message>
    <message>
        <source>Capacity check...</source>
        <translation>容量チェック...</translation>
    </message>
    <message>
        <source>Drive information...</source>
        <translation>ドライブ情報...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Cache %1: %2</source>
        <translation>キャッシュ %1: %2</translation>
    </message>
    <message>
        <source>Runs per test</source>
        <translation>テストごとの回数</translation>
    </message>
    <message>
        <source>1 run</source>
        <translation>1回</translation>
    </message>
    <message>
        <source>%1 runs</source>
        <translation>%1回</translation>
    </message>
    <message>
        <source>Until stable (±%1 %)</source>
        <translation>安定するまで (±%1 %)</translation>
    </message>
</context>
<context>
    <name>velmora::DepthChart</name>
    <message>
        <source>No results yet: press a test or ALL.</source>
        <translation>まだ結果がありません: テストか ALL を押してください。</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>MB/s</translation>
    </message>
    <message>
        <source>p99 latency (µs)</source>
        <translation>p99 レイテンシ (µs)</translation>
    </message>
</context>
<context>
    <name>velmora::DepthDialog</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>レポートを保存</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stop the run</source>
        <translation>実行を停止</translation>
    </message>
    <message>
        <source>Cannot save the report to %1: %2</source>
        <translation>レポートを %1 に保存できません: %2</translation>
    </message>
    <message>
        <source>Copy report</source>
        <translation>レポートをコピー</translation>
    </message>
    <message>
        <source>From an earlier run</source>
        <translation>前回までの実行の結果</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Test size</source>
        <translation>テストサイズ</translation>
    </message>
    <message>
        <source>Seconds per test</source>
        <translation>テストごとの秒数</translation>
    </message>
    <message>
        <source>%1 - Queue depth</source>
        <translation>%1 - キュー深度</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>MB/s</translation>
    </message>
    <message>
        <source>IOPS</source>
        <translation>IOPS</translation>
    </message>
    <message>
        <source>µs mean</source>
        <translation>µs 平均</translation>
    </message>
    <message>
        <source>microseconds mean latency</source>
        <translation>マイクロ秒 平均レイテンシ</translation>
    </message>
    <message>
        <source>µs p99</source>
        <translation>µs p99</translation>
    </message>
    <message>
        <source>microseconds 99th percentile latency</source>
        <translation>マイクロ秒 99パーセンタイル レイテンシ</translation>
    </message>
    <message>
        <source>MB/s: 10^6 bytes per second</source>
        <translation>MB/s: 毎秒 10^6 バイト</translation>
    </message>
    <message>
        <source>How long each test is timed, after a warm-up that is not counted</source>
        <translation>各テストの計測時間 (計測しないウォームアップの後)</translation>
    </message>
    <message>
        <source>1 run</source>
        <translation>1回</translation>
    </message>
    <message>
        <source>%1 runs</source>
        <translation>%1回</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>NVMe</source>
        <translation>NVMe</translation>
    </message>
    <message>
        <source>Runs per test</source>
        <translation>テストごとの回数</translation>
    </message>
    <message>
        <source>Tests shown</source>
        <translation>表示するテスト</translation>
    </message>
    <message>
        <source>Mix of reads and writes</source>
        <translation>読み書きの混合</translation>
    </message>
    <message>
        <source>How often each test is measured: the median shows, the spread in its hint and the report</source>
        <translation>各テストを測る回数：中央値を表示し、ばらつきはヒントとレポートに示します</translation>
    </message>
    <message>
        <source>Which tests the window shows: Default, or NVMe for fast drives</source>
        <translation>表示するテスト：標準、または高速なドライブ向けの NVMe</translation>
    </message>
    <message>
        <source>The share of reads and writes in the Mix tests</source>
        <translation>Mix テストの読み込みと書き込みの割合</translation>
    </message>
    <message>
        <source>Median of %1 runs: %2 to %3 %4</source>
        <translation>%1回の中央値：%2～%3 %4</translation>
    </message>
    <message>
        <source>Mix %1 (%2)</source>
        <translation>Mix %1 (%2)</translation>
    </message>
    <message>
        <source>Sustained</source>
        <translation>連続</translation>
    </message>
    <message>
        <source>Sustained write</source>
        <translation>連続書き込み</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>History of runs</source>
        <translation>実行の履歴</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>画像を保存</translation>
    </message>
    <message>
        <source>Save the chart as a picture</source>
        <translation>グラフを画像として保存</translation>
    </message>
    <message>
        <source>Drive:</source>
        <translation>ドライブ:</translation>
    </message>
    <message>
        <source>Chart: MB/s and p99 latency of each test of the latest run</source>
        <translation>グラフ: 最新の実行の各テストの MB/s と p99 レイテンシ</translation>
    </message>
    <message>
        <source>Cache %1: %2</source>
        <translation>キャッシュ %1: %2</translation>
    </message>
    <message>
        <source>Text report (*.txt);;JSON, as the runner writes it (*.json);;CSV, a line per test (*.csv)</source>
        <translation>テキストレポート (*.txt);;JSON (ランナーと同じ形式) (*.json);;CSV (テストごとに 1 行) (*.csv)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.svg)</source>
        <translation>画像 (*.png *.svg)</translation>
    </message>
    <message>
        <source>Cannot save the picture to %1: %2</source>
        <translation>画像を %1 に保存できません: %2</translation>
    </message>
    <message>
        <source>MB/s: 10^6 bytes per second; IOPS: transfers per second; µs: microseconds of completion latency, mean or 99th percentile.</source>
        <translation>MB/s: 毎秒 10^6 バイト、IOPS: 毎秒の転送数、µs: 完了レイテンシのマイクロ秒 (平均または 99 パーセンタイル)。</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>テキストファイル (*.txt)</translation>
    </message>
    <message>
        <source>Drive: %1</source>
        <translation>ドライブ: %1</translation>
    </message>
    <message>
        <source>Steady state</source>
        <translation>定常状態</translation>
    </message>
    <message>
        <source>Steady at round %1</source>
        <translation>%1ラウンド目で定常</translation>
    </message>
    <message>
        <source>Not steady in %1 rounds</source>
        <translation>%1ラウンドで定常に達せず</translation>
    </message>
    <message>
        <source>Until ±%1 %</source>
        <translation>±%1 %まで</translation>
    </message>
    <message>
        <source>Preconditioned</source>
        <translation>プレコンディション</translation>
    </message>
    <message>
        <source>How often each test is measured: the median shows, the spread in its hint and the report
Until ±3 %: until its interval is that narrow, at most 9 runs
Steady state: in rounds until steady by SNIA&apos;s rule, at most 25
Preconditioned: the same, after the work file is written twice</source>
        <translation>各テストを測る回数：中央値を表示し、ばらつきはヒントとレポートに示します
±3 %まで：区間がその幅に収まるまで（最大9回）
定常状態：SNIAの規則で定常になるまでラウンドを繰り返します（最大25）
プレコンディション：作業ファイルを2回書き込んでから同じく行います</translation>
    </message>
</context>
<context>
    <name>velmora::DriveList</name>
    <message>
        <source>Hard Disk</source>
        <translation>ハードディスク</translation>
    </message>
    <message>
        <source>Removable</source>
        <translation>リムーバブル</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>ネットワーク</translation>
    </message>
    <message>
        <source>CD-ROM</source>
        <translation>CD-ROM</translation>
    </message>
    <message>
        <source>RAM Disk</source>
        <translation>RAM ディスク</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Other folder…</source>
        <translation>ほかのフォルダー…</translation>
    </message>
    <message>
        <source>Other folder</source>
        <translation>ほかのフォルダー</translation>
    </message>
</context>
<context>
    <name>velmora::HelpWindow</name>
    <message>
        <source>%1 - Help</source>
        <translation>%1 - ヘルプ</translation>
    </message>
    <message>
        <source>The documentation is not installed here (%1 is missing).</source>
        <translation>ここにはドキュメントがインストールされていません (%1 がありません)。</translation>
    </message>
</context>
<context>
    <name>velmora::HistoryChart</name>
    <message>
        <source>Run started (local time)</source>
        <translation>実行開始 (現地時刻)</translation>
    </message>
    <message>
        <source>measured something else</source>
        <translation>別の条件で計測</translation>
    </message>
    <message>
        <source>No kept run has this figure.</source>
        <translation>この値を持つ記録はありません。</translation>
    </message>
    <message>
        <source>95 % interval of the runs</source>
        <translation>実行の95 %区間</translation>
    </message>
</context>
<context>
    <name>velmora::HistoryDialog</name>
    <message>
        <source>%1 - History</source>
        <translation>%1 - 履歴</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Copy the list or the comparison</source>
        <translation>一覧または比較をコピー</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Delete the picked runs</source>
        <translation>選んだ実行を削除</translation>
    </message>
    <message>
        <source>Drive:</source>
        <translation>ドライブ:</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>ドライブ</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>ホスト</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>ストレージ</translation>
    </message>
    <message>
        <source>Figures</source>
        <translation>値</translation>
    </message>
    <message>
        <source>Cache</source>
        <translation>キャッシュ</translation>
    </message>
    <message>
        <source>Kept runs</source>
        <translation>記録した実行</translation>
    </message>
    <message>
        <source>The picked runs side by side</source>
        <translation>選んだ実行の比較</translation>
    </message>
    <message>
        <source>Over time:</source>
        <translation>推移:</translation>
    </message>
    <message>
        <source>Figure over time</source>
        <translation>値の推移</translation>
    </message>
    <message>
        <source>Chart: the figure over the kept runs</source>
        <translation>グラフ：記録した実行ごとの値</translation>
    </message>
    <message>
        <source>All drives</source>
        <translation>すべてのドライブ</translation>
    </message>
    <message>
        <source>The history is off: VELMORA_NO_HISTORY=1 keeps runs out of it.</source>
        <translation>履歴は無効です: VELMORA_NO_HISTORY=1 のため実行は記録されません。</translation>
    </message>
    <message>
        <source>No history: neither XDG_DATA_HOME nor HOME is set.</source>
        <translation>履歴なし: XDG_DATA_HOME も HOME も設定されていません。</translation>
    </message>
    <message>
        <source>The history says: %1</source>
        <translation>履歴: %1</translation>
    </message>
    <message>
        <source>No runs kept yet in %1.</source>
        <translation>%1 にはまだ記録がありません。</translation>
    </message>
    <message>
        <source>Runs listed: %1 of %2 kept in %3</source>
        <translation>表示中の実行: %1 件 (%3 の %2 件中)</translation>
    </message>
    <message>
        <source>Figure</source>
        <translation>値</translation>
    </message>
    <message>
        <source>Worse than %1 by more than %2%</source>
        <translation>%1 より %2% を超えて悪化</translation>
    </message>
    <message>
        <source>Delete from the history: %1?</source>
        <translation>履歴から削除しますか: %1</translation>
    </message>
    <message>
        <source>bypassed</source>
        <translation>回避</translation>
    </message>
    <message>
        <source>not bypassed</source>
        <translation>未回避</translation>
    </message>
    <message>
        <source>unverified</source>
        <translation>未確認</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>クラシック</translation>
    </message>
    <message>
        <source>Queue depth</source>
        <translation>キュー深度</translation>
    </message>
    <message>
        <source>Sustained write</source>
        <translation>連続書き込み</translation>
    </message>
    <message>
        <source>baseline</source>
        <translation>基準</translation>
    </message>
    <message>
        <source>measured something else</source>
        <translation>別の条件で計測</translation>
    </message>
    <message>
        <source>! worse than %1 by more than %2%; * a change larger than the spread of the kept runs measuring the same</source>
        <translation>! %1 より %2% を超えて悪化。* 同じ条件の記録のばらつきより大きい変化</translation>
    </message>
    <message>
        <source>Pick two runs (Ctrl+click) to compare them.</source>
        <translation>2 つの実行を選ぶと比較します (Ctrl+クリック)。</translation>
    </message>
    <message>
        <source>Reading the history…</source>
        <translation>履歴を読み込んでいます…</translation>
    </message>
    <message>
        <source>Deleting %1 from the history…</source>
        <translation>履歴から %1 を削除しています…</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>レポート</translation>
    </message>
    <message>
        <source>The report of the run as it was kept</source>
        <translation>保存されたときのままの実行のレポート</translation>
    </message>
    <message>
        <source>Pick two runs to see them side by side; Delete deletes the picked runs; Enter or a double click shows the run&apos;s report.</source>
        <translation>2 つの実行を選ぶと並べて比較します。Delete キーで選んだ実行を削除し、Enter キーかダブルクリックで実行のレポートを表示します。</translation>
    </message>
    <message>
        <source>KB/s: 1024 bytes per second (the main window&apos;s tests); MB/s: 10^6 bytes per second; µs: microseconds; GiB: 2^30 bytes.</source>
        <translation>KB/s: 毎秒 1024 バイト (メインウィンドウのテスト)、MB/s: 毎秒 10^6 バイト、µs: マイクロ秒、GiB: 2^30 バイト。</translation>
    </message>
    <message>
        <source>%1 - Report of #%2</source>
        <translation>%1 - #%2 のレポート</translation>
    </message>
    <message>
        <source>GiB of cache</source>
        <translation>GiB のキャッシュ</translation>
    </message>
    <message>
        <source>(stopped)</source>
        <translation>(停止)</translation>
    </message>
    <message>
        <source>MB/s in the cache</source>
        <translation>MB/s キャッシュ内</translation>
    </message>
    <message>
        <source>MB/s after the cache</source>
        <translation>MB/s キャッシュ後</translation>
    </message>
    <message>
        <source>MB/s slowest 1%</source>
        <translation>MB/s 最も遅い 1%</translation>
    </message>
    <message>
        <source>bytes of cache</source>
        <translation>バイトのキャッシュ</translation>
    </message>
    <message>
        <source>Pick two runs to see them side by side; Delete deletes the picked runs.</source>
        <translation>2 つの実行を選ぶと並べて比較します。Delete キーで選んだ実行を削除します。</translation>
    </message>
    <message>
        <source>Capacity check</source>
        <translation>容量チェック</translation>
    </message>
</context>
<context>
    <name>velmora::PrintErrorBox</name>
    <message>
        <source>Error :StartDoc</source>
        <translation>エラー: 印刷を開始できません</translation>
    </message>
</context>
<context>
    <name>velmora::RunDialog</name>
    <message>
        <source>A run goes on in &quot;%1&quot;. One run at a time, so that each figure is the drive&apos;s alone: wait for it to end, or stop it there.</source>
        <translation>「%1」で実行中です。各数値がドライブだけのものになるよう、実行は一度に 1 つです。終わるのを待つか、そちらで停止してください。</translation>
    </message>
    <message>
        <source>Drive information...</source>
        <translation>ドライブ情報...</translation>
    </message>
</context>
<context>
    <name>velmora::RunProgress</name>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 分 %2 秒</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 時間 %2 分</translation>
    </message>
    <message>
        <source>No run yet</source>
        <translation>まだ実行していません</translation>
    </message>
    <message>
        <source>Progress of the run</source>
        <translation>実行の進み具合</translation>
    </message>
    <message>
        <source>Preparing the run…</source>
        <translation>実行を準備しています…</translation>
    </message>
    <message>
        <source>%1: %2 of %3, about %4 left</source>
        <translation>%1: %3 件中 %2 件目、残り約 %4</translation>
    </message>
    <message>
        <source>%1: %2 %, about %3 left</source>
        <translation>%1: %2 %、残り約 %3</translation>
    </message>
    <message>
        <source>%1: %2 %</source>
        <translation>%1: %2 %</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>停止しました</translation>
    </message>
</context>
<context>
    <name>velmora::SustainedChart</name>
    <message>
        <source>GiB written (in %1 s)</source>
        <translation>書き込んだ GiB (%1 秒)</translation>
    </message>
    <message>
        <source>%1 warning %2 °C</source>
        <translation>%1 警告 %2 °C</translation>
    </message>
    <message>
        <source>too short to find a cache: %1 samples</source>
        <translation>キャッシュを見つけるには短すぎます: %1 サンプル</translation>
    </message>
    <message>
        <source>no cache exhaustion within %1 GiB</source>
        <translation>%1 GiB 以内にキャッシュ切れなし</translation>
    </message>
    <message>
        <source>cache end: %1 GiB</source>
        <translation>キャッシュの終わり: %1 GiB</translation>
    </message>
    <message>
        <source>after the cache: %1 MB/s</source>
        <translation>キャッシュ後: %1 MB/s</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>書き込み</translation>
    </message>
    <message>
        <source>Read back</source>
        <translation>読み戻し</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
</context>
<context>
    <name>velmora::SustainedDialog</name>
    <message>
        <source>%1 - Sustained write</source>
        <translation>%1 - 連続書き込み</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Copy summary</source>
        <translation>要約をコピー</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>画像を保存</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Half the free space</source>
        <translation>空き容量の半分</translation>
    </message>
    <message>
        <source>Amount to write</source>
        <translation>書き込む量</translation>
    </message>
    <message>
        <source>Time limit</source>
        <translation>時間の上限</translation>
    </message>
    <message>
        <source>Chart: MB/s over GiB written</source>
        <translation>グラフ：書き込んだ GiB ごとの MB/s</translation>
    </message>
    <message>
        <source>Choose the amount and the time limit, then Start.</source>
        <translation>量と時間の上限を選び、開始を押してください。</translation>
    </message>
    <message>
        <source>Writing…</source>
        <translation>書き込み中…</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>何も書き込まれませんでした。</translation>
    </message>
    <message>
        <source>Drive: %1</source>
        <translation>ドライブ: %1</translation>
    </message>
    <message>
        <source>Pictures (*.png *.svg)</source>
        <translation>画像 (*.png *.svg)</translation>
    </message>
    <message>
        <source>Cannot save the picture to %1: %2</source>
        <translation>画像を %1 に保存できません: %2</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>History of runs</source>
        <translation>実行の履歴</translation>
    </message>
    <message>
        <source>MB/s: 10^6 bytes per second; GiB: 2^30 bytes.</source>
        <translation>MB/s: 毎秒 10^6 バイト、GiB: 2^30 バイト。</translation>
    </message>
    <message>
        <source>Writing</source>
        <translation>書き込み中</translation>
    </message>
    <message>
        <source>Capacity check</source>
        <translation>容量チェック</translation>
    </message>
    <message>
        <source>Capacity check: is this drive what it says?</source>
        <translation>容量チェック: このドライブは表示どおりか?</translation>
    </message>
</context>
<context>
    <name>velmora::VerdictTexts</name>
    <message>
        <source>%1 is a RAM block device: the data is in memory</source>
        <translation>%1 は RAM ブロックデバイスです: データはメモリ上にあります</translation>
    </message>
    <message>
        <source>loop device over %1 whose direct I/O setting is unknown</source>
        <translation>%1 の上のループデバイス (ダイレクト I/O の設定は不明)</translation>
    </message>
    <message>
        <source>loop device over %1 without direct I/O: the page cache under it serves the data</source>
        <translation>ダイレクト I/O なしの %1 の上のループデバイス: その下のページキャッシュがデータを返します</translation>
    </message>
    <message>
        <source>loop device over %1 on %2: %3</source>
        <translation>%2 上の %1 の上のループデバイス: %3</translation>
    </message>
    <message>
        <source>overlay over %1, which keeps its files in memory</source>
        <translation>ファイルをメモリ上に置く %1 の上のオーバーレイ</translation>
    </message>
    <message>
        <source>overlay over an unknown file system</source>
        <translation>不明なファイルシステムの上のオーバーレイ</translation>
    </message>
    <message>
        <source>overlay upper directory: %1</source>
        <translation>オーバーレイの上位ディレクトリ: %1</translation>
    </message>
    <message>
        <source>%1 keeps its files in memory</source>
        <translation>%1 はファイルをメモリ上に置きます</translation>
    </message>
    <message>
        <source>ZFS of unknown version: before 2.3 it reads through its ARC cache</source>
        <translation>バージョン不明の ZFS: 2.3 より前は ARC キャッシュを通して読みます</translation>
    </message>
    <message>
        <source>ZFS %1 reads through its ARC cache (direct I/O came with 2.3)</source>
        <translation>ZFS %1 は ARC キャッシュを通して読みます (ダイレクト I/O は 2.3 から)</translation>
    </message>
    <message>
        <source>FUSE file system (%1): it may cache behind the kernel</source>
        <translation>FUSE ファイルシステム (%1): カーネルの後ろでキャッシュすることがあります</translation>
    </message>
    <message>
        <source>FUSE file system: it may cache behind the kernel</source>
        <translation>FUSE ファイルシステム: カーネルの後ろでキャッシュすることがあります</translation>
    </message>
    <message>
        <source>network file system %1: the client or the server may cache</source>
        <translation>ネットワークファイルシステム %1: クライアントかサーバーがキャッシュすることがあります</translation>
    </message>
    <message>
        <source>what lies under the directory is unknown</source>
        <translation>ディレクトリの下にあるものは不明です</translation>
    </message>
    <message>
        <source>the file system refused unbuffered I/O</source>
        <translation>ファイルシステムがバッファなし I/O を拒否しました</translation>
    </message>
    <message>
        <source>%1 journals file data (data=journal): its direct writes go through the page cache</source>
        <translation>%1 はファイルデータをジャーナルに書きます (data=journal): ダイレクト書き込みもページキャッシュを通ります</translation>
    </message>
    <message>
        <source>faster than its links together (%1): not the drive</source>
        <translation>接続をすべて合わせたより速い (%1): ドライブではありません</translation>
    </message>
    <message>
        <source>faster than its %1 link (%2): not the drive</source>
        <translation>%1 接続 (%2) より速い: ドライブではありません</translation>
    </message>
    <message>
        <source>btrfs kept copy-on-write on (%1): it may turn direct I/O into buffered I/O</source>
        <translation>btrfs がコピーオンライトを有効のままにしました (%1): ダイレクト I/O がバッファ付き I/O になることがあります</translation>
    </message>
    <message>
        <source>%1 of the work file was in the page cache after the test</source>
        <translation>テスト後、作業ファイルの %1 がページキャッシュにありました</translation>
    </message>
    <message>
        <source>the drive moved %1 of the bytes read: the rest came from memory (%2)</source>
        <translation>ドライブが動かしたのは読んだバイトの %1: 残りはメモリからです (%2)</translation>
    </message>
    <message>
        <source>the drive moved %1 of the bytes read: the rest came from memory</source>
        <translation>ドライブが動かしたのは読んだバイトの %1: 残りはメモリからです</translation>
    </message>
    <message>
        <source>the drive moved %1 of the bytes written: the rest stayed in memory (%2)</source>
        <translation>ドライブが動かしたのは書いたバイトの %1: 残りはメモリに残りました (%2)</translation>
    </message>
    <message>
        <source>the drive moved %1 of the bytes written: the rest stayed in memory</source>
        <translation>ドライブが動かしたのは書いたバイトの %1: 残りはメモリに残りました</translation>
    </message>
    <message>
        <source>%1; cannot tell: other I/O on the drive during the test (%2 for %3)</source>
        <translation>%1。判断できません: テスト中にドライブでほかの I/O がありました (%3 に対して %2)</translation>
    </message>
    <message>
        <source>direct I/O on %1</source>
        <translation>%1 でのダイレクト I/O</translation>
    </message>
    <message>
        <source>direct I/O on the drive</source>
        <translation>ドライブでのダイレクト I/O</translation>
    </message>
    <message>
        <source>the test did not run</source>
        <translation>テストは実行されませんでした</translation>
    </message>
    <message>
        <source>cache not bypassed (%1); the figure may show memory speed</source>
        <translation>キャッシュを迂回していません (%1)。数値はメモリの速度かもしれません</translation>
    </message>
    <message>
        <source>cache unverified (%1)</source>
        <translation>キャッシュ未確認 (%1)</translation>
    </message>
    <message>
        <source>Not enough free space in %1 for the %2 work file: %3 free, %4 kept free</source>
        <translation>%1 に %2 の作業ファイルを置く空き容量がありません: 空き %3、確保 %4</translation>
    </message>
    <message>
        <source>Not enough free space in %1 for the %2 copy test (two %3 files): %4 free, %5 kept free</source>
        <translation>%1 に %2 コピーテスト (%3 のファイル 2 つ) の空き容量がありません: 空き %4、確保 %5</translation>
    </message>
    <message>
        <source>Not enough free space in %1 for the %2 sustained write: %3 free, %4 kept free</source>
        <translation>%1 に %2 の連続書き込みの空き容量がありません: 空き %3、確保 %4</translation>
    </message>
    <message>
        <source>Not enough free space in %1 for a sustained write</source>
        <translation>%1 に連続書き込みの空き容量がありません</translation>
    </message>
    <message>
        <source>Cannot create the work directory in %1: %2</source>
        <translation>%1 に作業ディレクトリを作れません: %2</translation>
    </message>
    <message>
        <source>Cannot create the work file %1: %2</source>
        <translation>作業ファイル %1 を作れません: %2</translation>
    </message>
    <message>
        <source>Cannot open the work file %1: %2</source>
        <translation>作業ファイル %1 を開けません: %2</translation>
    </message>
    <message>
        <source>Cannot write the work file %1: %2</source>
        <translation>作業ファイル %1 に書き込めません: %2</translation>
    </message>
    <message>
        <source>Cannot remove the work directory %1 (left on the drive): %2</source>
        <translation>作業ディレクトリ %1 を削除できません (ドライブに残ります): %2</translation>
    </message>
    <message>
        <source>bypassed</source>
        <translation>迂回済み</translation>
    </message>
    <message>
        <source>not bypassed</source>
        <translation>迂回していません</translation>
    </message>
    <message>
        <source>unverified</source>
        <translation>未確認</translation>
    </message>
    <message>
        <source>Proven by the drive&apos;s own counters: %1</source>
        <translation>ドライブ自身のカウンターで確認済み: %1</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 を読めません: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 に書き込めません: %2</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1 を開けません: %2</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>%1 を作れません: %2</translation>
    </message>
    <message>
        <source>cannot delete %1: %2</source>
        <translation>%1 を削除できません: %2</translation>
    </message>
    <message>
        <source>cannot flush %1: %2</source>
        <translation>%1 をドライブに書き出せません: %2</translation>
    </message>
    <message>
        <source>cannot allocate the data buffer: %1</source>
        <translation>データバッファを確保できません: %1</translation>
    </message>
    <message>
        <source>cannot allocate the copy buffer: %1</source>
        <translation>コピーバッファを確保できません: %1</translation>
    </message>
    <message>
        <source>cannot find the work directory: %1</source>
        <translation>作業ディレクトリが見つかりません: %1</translation>
    </message>
    <message>
        <source>cannot start the test: %1</source>
        <translation>テストを開始できません: %1</translation>
    </message>
    <message>
        <source>the data is in memory</source>
        <translation>データはメモリ上にあります</translation>
    </message>
</context>
<context>
    <name>velmora::CapacityDialog</name>
    <message>
        <source>%1 - Capacity check</source>
        <translation>%1 - 容量チェック</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Copy the verdict and its figures</source>
        <translation>判定と数値をコピー</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>画像を保存</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>History of runs</source>
        <translation>実行の履歴</translation>
    </message>
    <message>
        <source>All the free space</source>
        <translation>空き容量すべて</translation>
    </message>
    <message>
        <source>Amount to write</source>
        <translation>書き込む量</translation>
    </message>
    <message>
        <source>Unplug and replug before reading back</source>
        <translation>読み戻す前に抜き差しする</translation>
    </message>
    <message>
        <source>Keeps the files after the write and waits until the drive is back, so that the drive&apos;s own cache cannot answer the read-back</source>
        <translation>書き込み後にファイルを残し、ドライブが戻るまで待ちます。ドライブ自身のキャッシュが読み戻しに答えられないようにするためです</translation>
    </message>
    <message>
        <source>Chart: MB/s over GiB written and read back</source>
        <translation>グラフ: 書き込み・読み戻した GiB ごとの MB/s</translation>
    </message>
    <message>
        <source>Map of the written space, coloured by what the read-back found</source>
        <translation>書き込んだ領域のマップ (読み戻しの結果で色分け)</translation>
    </message>
    <message>
        <source>Choose the amount, then Start.</source>
        <translation>量を選んで開始を押してください。</translation>
    </message>
    <message>
        <source>The check fills the free space with sectors that each say where they belong, reads every one back past every cache, and tells a genuine drive from a fake, one that loses data and a slow one.</source>
        <translation>空き容量を、それぞれ自分の位置を示すセクタで埋め、すべてのキャッシュを避けて一つ残らず読み戻し、本物のドライブを偽物、データを失うもの、遅いものと見分けます。</translation>
    </message>
    <message>
        <source>Drive: %1</source>
        <translation>ドライブ: %1</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>変化</translation>
    </message>
    <message>
        <source>corrupted</source>
        <translation>破損</translation>
    </message>
    <message>
        <source>overwritten</source>
        <translation>上書き</translation>
    </message>
    <message>
        <source>stale</source>
        <translation>古いデータ</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>読めない</translation>
    </message>
    <message>
        <source>written, not read back yet</source>
        <translation>書き込み済み・未読み戻し</translation>
    </message>
    <message>
        <source>not written</source>
        <translation>未書き込み</translation>
    </message>
    <message>
        <source>Pictures (*.png *.svg)</source>
        <translation>画像 (*.png *.svg)</translation>
    </message>
    <message>
        <source>Cannot save the picture to %1: %2</source>
        <translation>画像を %1 に保存できません: %2</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>開始中…</translation>
    </message>
    <message>
        <source>Reading back…</source>
        <translation>読み戻し中…</translation>
    </message>
    <message>
        <source>Writing…</source>
        <translation>書き込み中…</translation>
    </message>
    <message>
        <source>The files are written and kept on the drive.

Unplug the drive and plug it in again (or unmount and mount it), then press Read Back: reading them back then shows whether the drive kept them or only its cache did.

Later leaves them on the drive, waiting to be verified; Start with the choice made reads them back.</source>
        <translation>ファイルを書き込み、ドライブに残しました。

ドライブを抜いて差し直して (またはアンマウントしてマウントし直して) から「読み戻す」を押してください。読み戻すと、ドライブがファイルを保持していたのか、キャッシュだけが保持していたのかが分かります。

「後で」はファイルを検証待ちのままドライブに残します。この選択をしたまま開始を押すと読み戻します。</translation>
    </message>
    <message>
        <source>Read Back</source>
        <translation>読み戻す</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>後で</translation>
    </message>
    <message>
        <source>The kept files wait on the drive: Start with the choice made reads them back.</source>
        <translation>残したファイルがドライブで待っています: この選択をしたまま開始を押すと読み戻します。</translation>
    </message>
    <message>
        <source>%1 %2 of %3 (%4 %)</source>
        <translation>%1 %3 中 %2 (%4 %)</translation>
    </message>
</context>
<context>
    <name>velmora::IntervalHint</name>
    <message>
        <source>%1 %2, 95 % between %3 and %4 over %5 runs</source>
        <translation>%1 %2、95 %区間 %3～%4（%5回）</translation>
    </message>
    <message>
        <source>Each repeated test shows the median of its runs:</source>
        <translation>繰り返したテストは各実行の中央値を表示します：</translation>
    </message>
    <message>
        <source>%1 %2, 95 % between %3 and %4 over %5 rounds</source>
        <translation>%1 %2、95 %区間 %3～%4（%5ラウンド）</translation>
    </message>
    <message>
        <source>Each test in rounds shows the average of its last five rounds:</source>
        <translation>ラウンドで測ったテストは最後の5ラウンドの平均を表示します：</translation>
    </message>
</context>
<context>
    <name>velmora::RoundsChart</name>
    <message>
        <source>Round</source>
        <translation>ラウンド</translation>
    </message>
    <message>
        <source>steady: rounds %1 to %2</source>
        <translation>定常：ラウンド %1～%2</translation>
    </message>
    <message>
        <source>not steady: the last rounds, %1 to %2</source>
        <translation>定常に達せず：最後のラウンド %1～%2</translation>
    </message>
    <message>
        <source>their average, ±10 %</source>
        <translation>その平均、±10 %</translation>
    </message>
</context>
<context>
    <name>velmora::RoundsDialog</name>
    <message>
        <source>%1 - Steady state</source>
        <translation>%1 - 定常状態</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>テスト</translation>
    </message>
</context>
<context>
    <name>velmora::DrivePanel</name>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Drive information: %1</source>
        <translation>ドライブ情報: %1</translation>
    </message>
    <message>
        <source>Drive information</source>
        <translation>ドライブ情報</translation>
    </message>
</context>
<context>
    <name>velmora::CardSaving</name>
    <message>
        <source>Save Card...</source>
        <translation>カードを保存...</translation>
    </message>
    <message>
        <source>Save Card</source>
        <translation>カードを保存</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG 画像 (*.png)</translation>
    </message>
    <message>
        <source>Cannot save the card to %1: %2</source>
        <translation>カードを %1 に保存できません: %2</translation>
    </message>
</context>
</TS>
