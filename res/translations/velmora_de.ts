<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>RunResultBox</name>
    <message>
        <source>Kept %1</source>
        <translation>%1 behalten</translation>
    </message>
    <message>
        <source>Removed %1</source>
        <translation>%1 entfernt</translation>
    </message>
    <message>
        <source>Cannot remove %1: %2</source>
        <translation>%1 lässt sich nicht entfernen: %2</translation>
    </message>
    <message>
        <source>Nothing left by earlier runs was found any more.</source>
        <translation>Von früheren Läufen ist nichts mehr übrig.</translation>
    </message>
    <message>
        <source>Not everything earlier runs left could be removed:</source>
        <translation>Nicht alles, was frühere Läufe hinterlassen haben, ließ sich entfernen:</translation>
    </message>
    <message>
        <source>What earlier runs left is removed:</source>
        <translation>Was frühere Läufe hinterlassen haben, ist entfernt:</translation>
    </message>
    <message>
        <source>Proven by the drive&apos;s own counters: %1</source>
        <translation>Von den Zählern des Laufwerks belegt: %1</translation>
    </message>
    <message>
        <source>Storage: %1</source>
        <translation>Speicher: %1</translation>
    </message>
    <message>
        <source>The run did not measure everything as it should:</source>
        <translation>Der Lauf hat nicht alles wie vorgesehen gemessen:</translation>
    </message>
    <message>
        <source>Left on the drive by earlier runs that could not clean up:</source>
        <translation>Auf dem Laufwerk übrig von früheren Läufen, die nicht aufräumen konnten:</translation>
    </message>
    <message>
        <source>Remove Leftovers</source>
        <translation>Reste entfernen</translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>バージョン情報 VELMORA(&amp;A)...</source>
        <translation>&amp;Über VELMORA...</translation>
    </message>
    <message>
        <source>ベンチマークを行うドライブを設定出来ます</source>
        <translation>Hier wählen Sie das Laufwerk für den Benchmark</translation>
    </message>
    <message>
        <source>ベンチマーク時に使用する容量を指定出来ます。</source>
        <translation>Hier wählen Sie die Datenmenge für den Benchmark.</translation>
    </message>
</context>
<context>
    <name>velmora::AboutDialog</name>
    <message>
        <source>バージョン情報 VELMORA</source>
        <translation>Über VELMORA</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 The VELMORA developers</source>
        <translation>Copyright (C) 2026 Die VELMORA-Entwickler</translation>
    </message>
</context>
<context>
    <name>velmora::BenchDialog</name>
    <message>
        <source>Copy report</source>
        <translation>Bericht kopieren</translation>
    </message>
    <message>
        <source>Storage: %1</source>
        <translation>Speicher: %1</translation>
    </message>
    <message>
        <source>%1 MB free</source>
        <translation>%1 MB frei</translation>
    </message>
    <message>
        <source>Operation/min</source>
        <translation>Vorgänge/min</translation>
    </message>
    <message>
        <source>KByte/Sec</source>
        <translation>KByte/s</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Tiefe</translation>
    </message>
    <message>
        <source>KB/s</source>
        <translation>KB/s</translation>
    </message>
    <message>
        <source>operations per minute</source>
        <translation>Vorgänge pro Minute</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Test size</source>
        <translation>Testgröße</translation>
    </message>
    <message>
        <source>Copy size</source>
        <translation>Kopiergröße</translation>
    </message>
    <message>
        <source>Copy scores in operations per minute</source>
        <translation>Kopierwerte in Vorgängen pro Minute</translation>
    </message>
    <message>
        <source>Copy scores in KB/s</source>
        <translation>Kopierwerte in KB/s</translation>
    </message>
    <message>
        <source>Queue depth...</source>
        <translation>Warteschlangentiefe...</translation>
    </message>
    <message>
        <source>Sustained write...</source>
        <translation>Dauerschreiben...</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Verlauf...</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Other windows and help</source>
        <translation>Weitere Fenster und Hilfe</translation>
    </message>
    <message>
        <source>Capacity check...</source>
        <translation>Kapazitätsprüfung...</translation>
    </message>
    <message>
        <source>Drive information...</source>
        <translation>Laufwerksinformationen...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Cache %1: %2</source>
        <translation>Cache %1: %2</translation>
    </message>
    <message>
        <source>Runs per test</source>
        <translation>Läufe je Test</translation>
    </message>
    <message>
        <source>1 run</source>
        <translation>1 Lauf</translation>
    </message>
    <message>
        <source>%1 runs</source>
        <translation>%1 Läufe</translation>
    </message>
    <message>
        <source>Until stable (±%1 %)</source>
        <translation>Bis stabil (±%1 %)</translation>
    </message>
</context>
<context>
    <name>velmora::DepthChart</name>
    <message>
        <source>No results yet: press a test or ALL.</source>
        <translation>Noch keine Ergebnisse: einen Test oder ALL drücken.</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>MB/s</translation>
    </message>
    <message>
        <source>p99 latency (µs)</source>
        <translation>p99-Latenz (µs)</translation>
    </message>
</context>
<context>
    <name>velmora::DepthDialog</name>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop the run</source>
        <translation>Lauf anhalten</translation>
    </message>
    <message>
        <source>Cannot save the report to %1: %2</source>
        <translation>Der Bericht kann nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Copy report</source>
        <translation>Bericht kopieren</translation>
    </message>
    <message>
        <source>From an earlier run</source>
        <translation>Aus einem früheren Lauf</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Test size</source>
        <translation>Testgröße</translation>
    </message>
    <message>
        <source>Seconds per test</source>
        <translation>Sekunden je Test</translation>
    </message>
    <message>
        <source>%1 - Queue depth</source>
        <translation>%1 - Warteschlangentiefe</translation>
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
        <translation>µs Mittel</translation>
    </message>
    <message>
        <source>microseconds mean latency</source>
        <translation>Mikrosekunden mittlere Latenz</translation>
    </message>
    <message>
        <source>µs p99</source>
        <translation>µs p99</translation>
    </message>
    <message>
        <source>microseconds 99th percentile latency</source>
        <translation>Mikrosekunden Latenz, 99. Perzentil</translation>
    </message>
    <message>
        <source>MB/s: 10^6 bytes per second</source>
        <translation>MB/s: 10^6 Bytes pro Sekunde</translation>
    </message>
    <message>
        <source>How long each test is timed, after a warm-up that is not counted</source>
        <translation>Wie lange jeder Test gemessen wird, nach einer nicht gezählten Aufwärmphase</translation>
    </message>
    <message>
        <source>1 run</source>
        <translation>1 Lauf</translation>
    </message>
    <message>
        <source>%1 runs</source>
        <translation>%1 Läufe</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>NVMe</source>
        <translation>NVMe</translation>
    </message>
    <message>
        <source>Runs per test</source>
        <translation>Läufe je Test</translation>
    </message>
    <message>
        <source>Tests shown</source>
        <translation>Angezeigte Tests</translation>
    </message>
    <message>
        <source>Mix of reads and writes</source>
        <translation>Anteil von Lesen und Schreiben</translation>
    </message>
    <message>
        <source>How often each test is measured: the median shows, the spread in its hint and the report</source>
        <translation>Wie oft jeder Test gemessen wird: der Median wird angezeigt, die Streuung im Hinweis und im Bericht</translation>
    </message>
    <message>
        <source>Which tests the window shows: Default, or NVMe for fast drives</source>
        <translation>Welche Tests das Fenster zeigt: Standard, oder NVMe für schnelle Laufwerke</translation>
    </message>
    <message>
        <source>The share of reads and writes in the Mix tests</source>
        <translation>Der Anteil von Lese- und Schreibzugriffen in den Mix-Tests</translation>
    </message>
    <message>
        <source>Median of %1 runs: %2 to %3 %4</source>
        <translation>Median aus %1 Läufen: %2 bis %3 %4</translation>
    </message>
    <message>
        <source>Mix %1 (%2)</source>
        <translation>Mix %1 (%2)</translation>
    </message>
    <message>
        <source>Sustained</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Sustained write</source>
        <translation>Dauerschreiben</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>History of runs</source>
        <translation>Verlauf der Läufe</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Save the chart as a picture</source>
        <translation>Das Diagramm als Bild speichern</translation>
    </message>
    <message>
        <source>Drive:</source>
        <translation>Laufwerk:</translation>
    </message>
    <message>
        <source>Chart: MB/s and p99 latency of each test of the latest run</source>
        <translation>Diagramm: MB/s und p99-Latenz jedes Tests des letzten Laufs</translation>
    </message>
    <message>
        <source>Cache %1: %2</source>
        <translation>Cache %1: %2</translation>
    </message>
    <message>
        <source>Text report (*.txt);;JSON, as the runner writes it (*.json);;CSV, a line per test (*.csv)</source>
        <translation>Textbericht (*.txt);;JSON, wie der Runner es schreibt (*.json);;CSV, eine Zeile je Test (*.csv)</translation>
    </message>
    <message>
        <source>Pictures (*.png *.svg)</source>
        <translation>Bilder (*.png *.svg)</translation>
    </message>
    <message>
        <source>Cannot save the picture to %1: %2</source>
        <translation>Das Bild kann nicht unter %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>MB/s: 10^6 bytes per second; IOPS: transfers per second; µs: microseconds of completion latency, mean or 99th percentile.</source>
        <translation>MB/s: 10^6 Byte pro Sekunde; IOPS: Übertragungen pro Sekunde; µs: Mikrosekunden Abschlusslatenz, Mittel oder 99. Perzentil.</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>Drive: %1</source>
        <translation>Laufwerk: %1</translation>
    </message>
    <message>
        <source>Steady state</source>
        <translation>Eingeschwungen</translation>
    </message>
    <message>
        <source>Steady at round %1</source>
        <translation>Eingeschwungen in Runde %1</translation>
    </message>
    <message>
        <source>Not steady in %1 rounds</source>
        <translation>Nicht eingeschwungen in %1 Runden</translation>
    </message>
    <message>
        <source>Until ±%1 %</source>
        <translation>Bis ±%1 %</translation>
    </message>
    <message>
        <source>Preconditioned</source>
        <translation>Vorkonditioniert</translation>
    </message>
    <message>
        <source>How often each test is measured: the median shows, the spread in its hint and the report
Until ±3 %: until its interval is that narrow, at most 9 runs
Steady state: in rounds until steady by SNIA&apos;s rule, at most 25
Preconditioned: the same, after the work file is written twice</source>
        <translation>Wie oft jeder Test gemessen wird: der Median wird angezeigt, die Streuung im Hinweis und im Bericht
Bis ±3 %: bis sein Intervall so schmal ist, höchstens 9 Läufe
Eingeschwungen: in Runden, bis er nach der Regel der SNIA eingeschwungen ist, höchstens 25
Vorkonditioniert: ebenso, nachdem die Arbeitsdatei zweimal geschrieben wurde</translation>
    </message>
</context>
<context>
    <name>velmora::DriveList</name>
    <message>
        <source>Hard Disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>Removable</source>
        <translation>Wechseldatenträger</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>CD-ROM</source>
        <translation>CD-ROM</translation>
    </message>
    <message>
        <source>RAM Disk</source>
        <translation>RAM-Disk</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Other folder…</source>
        <translation>Anderer Ordner…</translation>
    </message>
    <message>
        <source>Other folder</source>
        <translation>Anderer Ordner</translation>
    </message>
</context>
<context>
    <name>velmora::HelpWindow</name>
    <message>
        <source>%1 - Help</source>
        <translation>%1 - Hilfe</translation>
    </message>
    <message>
        <source>The documentation is not installed here (%1 is missing).</source>
        <translation>Die Dokumentation ist hier nicht installiert (%1 fehlt).</translation>
    </message>
</context>
<context>
    <name>velmora::HistoryChart</name>
    <message>
        <source>Run started (local time)</source>
        <translation>Laufbeginn (Ortszeit)</translation>
    </message>
    <message>
        <source>measured something else</source>
        <translation>hat etwas anderes gemessen</translation>
    </message>
    <message>
        <source>No kept run has this figure.</source>
        <translation>Kein gespeicherter Lauf hat diesen Wert.</translation>
    </message>
    <message>
        <source>95 % interval of the runs</source>
        <translation>95-%-Intervall der Läufe</translation>
    </message>
</context>
<context>
    <name>velmora::HistoryDialog</name>
    <message>
        <source>%1 - History</source>
        <translation>%1 - Verlauf</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy the list or the comparison</source>
        <translation>Liste oder Vergleich kopieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete the picked runs</source>
        <translation>Gewählte Läufe löschen</translation>
    </message>
    <message>
        <source>Drive:</source>
        <translation>Laufwerk:</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Lauf</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Rechner</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Figures</source>
        <translation>Werte</translation>
    </message>
    <message>
        <source>Cache</source>
        <translation>Cache-Befund</translation>
    </message>
    <message>
        <source>Kept runs</source>
        <translation>Gespeicherte Läufe</translation>
    </message>
    <message>
        <source>The picked runs side by side</source>
        <translation>Die gewählten Läufe nebeneinander</translation>
    </message>
    <message>
        <source>Over time:</source>
        <translation>Im Zeitverlauf:</translation>
    </message>
    <message>
        <source>Figure over time</source>
        <translation>Wert im Zeitverlauf</translation>
    </message>
    <message>
        <source>Chart: the figure over the kept runs</source>
        <translation>Diagramm: der Wert über die gespeicherten Läufe</translation>
    </message>
    <message>
        <source>All drives</source>
        <translation>Alle Laufwerke</translation>
    </message>
    <message>
        <source>The history is off: VELMORA_NO_HISTORY=1 keeps runs out of it.</source>
        <translation>Der Verlauf ist aus: VELMORA_NO_HISTORY=1 hält Läufe aus ihm heraus.</translation>
    </message>
    <message>
        <source>No history: neither XDG_DATA_HOME nor HOME is set.</source>
        <translation>Kein Verlauf: weder XDG_DATA_HOME noch HOME ist gesetzt.</translation>
    </message>
    <message>
        <source>The history says: %1</source>
        <translation>Der Verlauf meldet: %1</translation>
    </message>
    <message>
        <source>No runs kept yet in %1.</source>
        <translation>Noch keine Läufe in %1 gespeichert.</translation>
    </message>
    <message>
        <source>Runs listed: %1 of %2 kept in %3</source>
        <translation>Gelistete Läufe: %1 von %2, gespeichert in %3</translation>
    </message>
    <message>
        <source>Figure</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Worse than %1 by more than %2%</source>
        <translation>Um mehr als %2% schlechter als %1</translation>
    </message>
    <message>
        <source>Delete from the history: %1?</source>
        <translation>Aus dem Verlauf löschen: %1?</translation>
    </message>
    <message>
        <source>bypassed</source>
        <translation>umgangen</translation>
    </message>
    <message>
        <source>not bypassed</source>
        <translation>nicht umgangen</translation>
    </message>
    <message>
        <source>unverified</source>
        <translation>ungeprüft</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Queue depth</source>
        <translation>Warteschlangentiefe</translation>
    </message>
    <message>
        <source>Sustained write</source>
        <translation>Dauerschreiben</translation>
    </message>
    <message>
        <source>baseline</source>
        <translation>Basis</translation>
    </message>
    <message>
        <source>measured something else</source>
        <translation>hat etwas anderes gemessen</translation>
    </message>
    <message>
        <source>! worse than %1 by more than %2%; * a change larger than the spread of the kept runs measuring the same</source>
        <translation>! um mehr als %2% schlechter als %1; * eine Änderung, größer als die Streuung der gespeicherten Läufe mit gleicher Messung</translation>
    </message>
    <message>
        <source>Pick two runs (Ctrl+click) to compare them.</source>
        <translation>Zwei Läufe wählen (Strg+Klick), um sie zu vergleichen.</translation>
    </message>
    <message>
        <source>Reading the history…</source>
        <translation>Der Verlauf wird gelesen…</translation>
    </message>
    <message>
        <source>Deleting %1 from the history…</source>
        <translation>%1 wird aus dem Verlauf gelöscht…</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>The report of the run as it was kept</source>
        <translation>Der Bericht des Laufs, wie er aufbewahrt wurde</translation>
    </message>
    <message>
        <source>Pick two runs to see them side by side; Delete deletes the picked runs; Enter or a double click shows the run&apos;s report.</source>
        <translation>Zwei Läufe auswählen, um sie nebeneinander zu sehen; Entf löscht die ausgewählten Läufe; Eingabe oder ein Doppelklick zeigt den Bericht des Laufs.</translation>
    </message>
    <message>
        <source>KB/s: 1024 bytes per second (the main window&apos;s tests); MB/s: 10^6 bytes per second; µs: microseconds; GiB: 2^30 bytes.</source>
        <translation>KB/s: 1024 Byte pro Sekunde (die Tests des Hauptfensters); MB/s: 10^6 Byte pro Sekunde; µs: Mikrosekunden; GiB: 2^30 Byte.</translation>
    </message>
    <message>
        <source>%1 - Report of #%2</source>
        <translation>%1 - Bericht von #%2</translation>
    </message>
    <message>
        <source>GiB of cache</source>
        <translation>GiB Cache</translation>
    </message>
    <message>
        <source>(stopped)</source>
        <translation>(angehalten)</translation>
    </message>
    <message>
        <source>MB/s in the cache</source>
        <translation>MB/s im Cache</translation>
    </message>
    <message>
        <source>MB/s after the cache</source>
        <translation>MB/s nach dem Cache</translation>
    </message>
    <message>
        <source>MB/s slowest 1%</source>
        <translation>MB/s langsamstes 1 %</translation>
    </message>
    <message>
        <source>bytes of cache</source>
        <translation>Byte Cache</translation>
    </message>
    <message>
        <source>Pick two runs to see them side by side; Delete deletes the picked runs.</source>
        <translation>Zwei Läufe wählen, um sie nebeneinander zu sehen; Entf löscht die gewählten Läufe.</translation>
    </message>
    <message>
        <source>Capacity check</source>
        <translation>Kapazitätsprüfung</translation>
    </message>
</context>
<context>
    <name>velmora::PrintErrorBox</name>
    <message>
        <source>Error :StartDoc</source>
        <translation>Fehler: Der Druck lässt sich nicht beginnen</translation>
    </message>
</context>
<context>
    <name>velmora::RunDialog</name>
    <message>
        <source>A run goes on in &quot;%1&quot;. One run at a time, so that each figure is the drive&apos;s alone: wait for it to end, or stop it there.</source>
        <translation>In „%1“ läuft ein Lauf. Nur ein Lauf zur Zeit, damit jeder Wert allein der des Laufwerks ist: warten Sie sein Ende ab oder halten Sie ihn dort an.</translation>
    </message>
    <message>
        <source>Drive information...</source>
        <translation>Laufwerksinformationen...</translation>
    </message>
</context>
<context>
    <name>velmora::RunProgress</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>No run yet</source>
        <translation>Noch kein Lauf</translation>
    </message>
    <message>
        <source>Progress of the run</source>
        <translation>Fortschritt des Laufs</translation>
    </message>
    <message>
        <source>Preparing the run…</source>
        <translation>Der Lauf wird vorbereitet…</translation>
    </message>
    <message>
        <source>%1: %2 of %3, about %4 left</source>
        <translation>%1: %2 von %3, noch etwa %4</translation>
    </message>
    <message>
        <source>%1: %2 %, about %3 left</source>
        <translation>%1: %2 %, noch etwa %3</translation>
    </message>
    <message>
        <source>%1: %2 %</source>
        <translation>%1: %2 %</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
</context>
<context>
    <name>velmora::SustainedChart</name>
    <message>
        <source>GiB written (in %1 s)</source>
        <translation>GiB geschrieben (in %1 s)</translation>
    </message>
    <message>
        <source>%1 warning %2 °C</source>
        <translation>%1 Warnung %2 °C</translation>
    </message>
    <message>
        <source>too short to find a cache: %1 samples</source>
        <translation>zu kurz, um einen Cache zu finden: %1 Messpunkte</translation>
    </message>
    <message>
        <source>no cache exhaustion within %1 GiB</source>
        <translation>kein erschöpfter Cache innerhalb von %1 GiB</translation>
    </message>
    <message>
        <source>cache end: %1 GiB</source>
        <translation>Ende des Caches: %1 GiB</translation>
    </message>
    <message>
        <source>after the cache: %1 MB/s</source>
        <translation>nach dem Cache: %1 MB/s</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Read back</source>
        <translation>Zurücklesen</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
</context>
<context>
    <name>velmora::SustainedDialog</name>
    <message>
        <source>%1 - Sustained write</source>
        <translation>%1 - Dauerschreiben</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy summary</source>
        <translation>Zusammenfassung kopieren</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild sichern</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Half the free space</source>
        <translation>Halber freier Platz</translation>
    </message>
    <message>
        <source>Amount to write</source>
        <translation>Zu schreibende Menge</translation>
    </message>
    <message>
        <source>Time limit</source>
        <translation>Zeitgrenze</translation>
    </message>
    <message>
        <source>Chart: MB/s over GiB written</source>
        <translation>Diagramm: MB/s über geschriebenen GiB</translation>
    </message>
    <message>
        <source>Choose the amount and the time limit, then Start.</source>
        <translation>Menge und Zeitgrenze wählen, dann Start.</translation>
    </message>
    <message>
        <source>Writing…</source>
        <translation>Schreibt…</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>Drive: %1</source>
        <translation>Laufwerk: %1</translation>
    </message>
    <message>
        <source>Pictures (*.png *.svg)</source>
        <translation>Bilder (*.png *.svg)</translation>
    </message>
    <message>
        <source>Cannot save the picture to %1: %2</source>
        <translation>Das Bild kann nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>History of runs</source>
        <translation>Verlauf der Läufe</translation>
    </message>
    <message>
        <source>MB/s: 10^6 bytes per second; GiB: 2^30 bytes.</source>
        <translation>MB/s: 10^6 Byte pro Sekunde; GiB: 2^30 Byte.</translation>
    </message>
    <message>
        <source>Writing</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Capacity check</source>
        <translation>Kapazitätsprüfung</translation>
    </message>
    <message>
        <source>Capacity check: is this drive what it says?</source>
        <translation>Kapazitätsprüfung: Ist dieses Laufwerk, was es angibt?</translation>
    </message>
</context>
<context>
    <name>velmora::VerdictTexts</name>
    <message>
        <source>%1 is a RAM block device: the data is in memory</source>
        <translation>%1 ist ein RAM-Blockgerät: die Daten liegen im Speicher</translation>
    </message>
    <message>
        <source>loop device over %1 whose direct I/O setting is unknown</source>
        <translation>Loop-Gerät über %1, dessen Direct-I/O-Einstellung unbekannt ist</translation>
    </message>
    <message>
        <source>loop device over %1 without direct I/O: the page cache under it serves the data</source>
        <translation>Loop-Gerät über %1 ohne Direct I/O: der Seitencache darunter liefert die Daten</translation>
    </message>
    <message>
        <source>loop device over %1 on %2: %3</source>
        <translation>Loop-Gerät über %1 auf %2: %3</translation>
    </message>
    <message>
        <source>overlay over %1, which keeps its files in memory</source>
        <translation>Overlay über %1, das seine Dateien im Speicher hält</translation>
    </message>
    <message>
        <source>overlay over an unknown file system</source>
        <translation>Overlay über einem unbekannten Dateisystem</translation>
    </message>
    <message>
        <source>overlay upper directory: %1</source>
        <translation>oberes Verzeichnis des Overlays: %1</translation>
    </message>
    <message>
        <source>%1 keeps its files in memory</source>
        <translation>%1 hält seine Dateien im Speicher</translation>
    </message>
    <message>
        <source>ZFS of unknown version: before 2.3 it reads through its ARC cache</source>
        <translation>ZFS unbekannter Version: vor 2.3 liest es über seinen ARC-Cache</translation>
    </message>
    <message>
        <source>ZFS %1 reads through its ARC cache (direct I/O came with 2.3)</source>
        <translation>ZFS %1 liest über seinen ARC-Cache (Direct I/O kam mit 2.3)</translation>
    </message>
    <message>
        <source>FUSE file system (%1): it may cache behind the kernel</source>
        <translation>FUSE-Dateisystem (%1): es kann hinter dem Kernel zwischenspeichern</translation>
    </message>
    <message>
        <source>FUSE file system: it may cache behind the kernel</source>
        <translation>FUSE-Dateisystem: es kann hinter dem Kernel zwischenspeichern</translation>
    </message>
    <message>
        <source>network file system %1: the client or the server may cache</source>
        <translation>Netzwerkdateisystem %1: Client oder Server können zwischenspeichern</translation>
    </message>
    <message>
        <source>what lies under the directory is unknown</source>
        <translation>was unter dem Verzeichnis liegt, ist unbekannt</translation>
    </message>
    <message>
        <source>the file system refused unbuffered I/O</source>
        <translation>das Dateisystem hat ungepufferte E/A abgelehnt</translation>
    </message>
    <message>
        <source>%1 journals file data (data=journal): its direct writes go through the page cache</source>
        <translation>%1 führt Dateidaten im Journal (data=journal): seine direkten Schreibvorgänge gehen über den Seitencache</translation>
    </message>
    <message>
        <source>faster than its links together (%1): not the drive</source>
        <translation>schneller als seine Anbindungen zusammen (%1): nicht das Laufwerk</translation>
    </message>
    <message>
        <source>faster than its %1 link (%2): not the drive</source>
        <translation>schneller als seine %1-Anbindung (%2): nicht das Laufwerk</translation>
    </message>
    <message>
        <source>btrfs kept copy-on-write on (%1): it may turn direct I/O into buffered I/O</source>
        <translation>btrfs hat Copy-on-Write eingeschaltet gelassen (%1): es kann Direct I/O in gepufferte E/A verwandeln</translation>
    </message>
    <message>
        <source>%1 of the work file was in the page cache after the test</source>
        <translation>%1 der Arbeitsdatei lag nach dem Test im Seitencache</translation>
    </message>
    <message>
        <source>the drive moved %1 of the bytes read: the rest came from memory (%2)</source>
        <translation>das Laufwerk bewegte %1 der gelesenen Bytes: der Rest kam aus dem Speicher (%2)</translation>
    </message>
    <message>
        <source>the drive moved %1 of the bytes read: the rest came from memory</source>
        <translation>das Laufwerk bewegte %1 der gelesenen Bytes: der Rest kam aus dem Speicher</translation>
    </message>
    <message>
        <source>the drive moved %1 of the bytes written: the rest stayed in memory (%2)</source>
        <translation>das Laufwerk bewegte %1 der geschriebenen Bytes: der Rest blieb im Speicher (%2)</translation>
    </message>
    <message>
        <source>the drive moved %1 of the bytes written: the rest stayed in memory</source>
        <translation>das Laufwerk bewegte %1 der geschriebenen Bytes: der Rest blieb im Speicher</translation>
    </message>
    <message>
        <source>%1; cannot tell: other I/O on the drive during the test (%2 for %3)</source>
        <translation>%1; nicht feststellbar: andere E/A auf dem Laufwerk während des Tests (%2 für %3)</translation>
    </message>
    <message>
        <source>direct I/O on %1</source>
        <translation>Direct I/O auf %1</translation>
    </message>
    <message>
        <source>direct I/O on the drive</source>
        <translation>Direct I/O auf dem Laufwerk</translation>
    </message>
    <message>
        <source>the test did not run</source>
        <translation>der Test lief nicht</translation>
    </message>
    <message>
        <source>cache not bypassed (%1); the figure may show memory speed</source>
        <translation>Cache nicht umgangen (%1); der Wert kann die Geschwindigkeit des Speichers zeigen</translation>
    </message>
    <message>
        <source>cache unverified (%1)</source>
        <translation>Cache nicht überprüft (%1)</translation>
    </message>
    <message>
        <source>Not enough free space in %1 for the %2 work file: %3 free, %4 kept free</source>
        <translation>Nicht genug freier Platz in %1 für die %2 große Arbeitsdatei: %3 frei, %4 bleiben frei</translation>
    </message>
    <message>
        <source>Not enough free space in %1 for the %2 copy test (two %3 files): %4 free, %5 kept free</source>
        <translation>Nicht genug freier Platz in %1 für den Kopiertest %2 (zwei Dateien zu %3): %4 frei, %5 bleiben frei</translation>
    </message>
    <message>
        <source>Not enough free space in %1 for the %2 sustained write: %3 free, %4 kept free</source>
        <translation>Nicht genug freier Platz in %1 für das Dauerschreiben von %2: %3 frei, %4 bleiben frei</translation>
    </message>
    <message>
        <source>Not enough free space in %1 for a sustained write</source>
        <translation>Nicht genug freier Platz in %1 für ein Dauerschreiben</translation>
    </message>
    <message>
        <source>Cannot create the work directory in %1: %2</source>
        <translation>Das Arbeitsverzeichnis kann nicht in %1 angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot create the work file %1: %2</source>
        <translation>Die Arbeitsdatei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot open the work file %1: %2</source>
        <translation>Die Arbeitsdatei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot write the work file %1: %2</source>
        <translation>Die Arbeitsdatei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot remove the work directory %1 (left on the drive): %2</source>
        <translation>Das Arbeitsverzeichnis %1 kann nicht entfernt werden (bleibt auf dem Laufwerk): %2</translation>
    </message>
    <message>
        <source>bypassed</source>
        <translation>umgangen</translation>
    </message>
    <message>
        <source>not bypassed</source>
        <translation>nicht umgangen</translation>
    </message>
    <message>
        <source>unverified</source>
        <translation>nicht überprüft</translation>
    </message>
    <message>
        <source>Proven by the drive&apos;s own counters: %1</source>
        <translation>Von den eigenen Zählern des Laufwerks belegt: %1</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>cannot delete %1: %2</source>
        <translation>%1 kann nicht gelöscht werden: %2</translation>
    </message>
    <message>
        <source>cannot flush %1: %2</source>
        <translation>%1 kann nicht auf das Laufwerk geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cannot allocate the data buffer: %1</source>
        <translation>der Datenpuffer kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>cannot allocate the copy buffer: %1</source>
        <translation>der Kopierpuffer kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>cannot find the work directory: %1</source>
        <translation>das Arbeitsverzeichnis ist nicht zu finden: %1</translation>
    </message>
    <message>
        <source>cannot start the test: %1</source>
        <translation>der Test kann nicht beginnen: %1</translation>
    </message>
    <message>
        <source>the data is in memory</source>
        <translation>die Daten liegen im Speicher</translation>
    </message>
</context>
<context>
    <name>velmora::CapacityDialog</name>
    <message>
        <source>%1 - Capacity check</source>
        <translation>%1 - Kapazitätsprüfung</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy the verdict and its figures</source>
        <translation>Urteil und Zahlen kopieren</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild sichern</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>History of runs</source>
        <translation>Verlauf der Läufe</translation>
    </message>
    <message>
        <source>All the free space</source>
        <translation>Der ganze freie Platz</translation>
    </message>
    <message>
        <source>Amount to write</source>
        <translation>Zu schreibende Menge</translation>
    </message>
    <message>
        <source>Unplug and replug before reading back</source>
        <translation>Vor dem Zurücklesen ab- und anstecken</translation>
    </message>
    <message>
        <source>Keeps the files after the write and waits until the drive is back, so that the drive&apos;s own cache cannot answer the read-back</source>
        <translation>Behält die Dateien nach dem Schreiben und wartet, bis das Laufwerk wieder da ist, damit der eigene Cache des Laufwerks das Zurücklesen nicht beantworten kann</translation>
    </message>
    <message>
        <source>Chart: MB/s over GiB written and read back</source>
        <translation>Diagramm: MB/s über geschriebene und zurückgelesene GiB</translation>
    </message>
    <message>
        <source>Map of the written space, coloured by what the read-back found</source>
        <translation>Karte des beschriebenen Platzes, gefärbt nach dem Befund des Zurücklesens</translation>
    </message>
    <message>
        <source>Choose the amount, then Start.</source>
        <translation>Menge wählen, dann Start.</translation>
    </message>
    <message>
        <source>The check fills the free space with sectors that each say where they belong, reads every one back past every cache, and tells a genuine drive from a fake, one that loses data and a slow one.</source>
        <translation>Die Prüfung füllt den freien Platz mit Sektoren, die jeweils sagen, wohin sie gehören, liest jeden an jedem Cache vorbei zurück und unterscheidet ein echtes Laufwerk von einem gefälschten, einem, das Daten verliert, und einem langsamen.</translation>
    </message>
    <message>
        <source>Drive: %1</source>
        <translation>Laufwerk: %1</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>in Ordnung</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>verändert</translation>
    </message>
    <message>
        <source>corrupted</source>
        <translation>beschädigt</translation>
    </message>
    <message>
        <source>overwritten</source>
        <translation>überschrieben</translation>
    </message>
    <message>
        <source>stale</source>
        <translation>veraltet</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>unlesbar</translation>
    </message>
    <message>
        <source>written, not read back yet</source>
        <translation>geschrieben, noch nicht zurückgelesen</translation>
    </message>
    <message>
        <source>not written</source>
        <translation>nicht geschrieben</translation>
    </message>
    <message>
        <source>Pictures (*.png *.svg)</source>
        <translation>Bilder (*.png *.svg)</translation>
    </message>
    <message>
        <source>Cannot save the picture to %1: %2</source>
        <translation>Das Bild kann nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Startet…</translation>
    </message>
    <message>
        <source>Reading back…</source>
        <translation>Liest zurück…</translation>
    </message>
    <message>
        <source>Writing…</source>
        <translation>Schreibt…</translation>
    </message>
    <message>
        <source>The files are written and kept on the drive.

Unplug the drive and plug it in again (or unmount and mount it), then press Read Back: reading them back then shows whether the drive kept them or only its cache did.

Later leaves them on the drive, waiting to be verified; Start with the choice made reads them back.</source>
        <translation>Die Dateien sind geschrieben und bleiben auf dem Laufwerk.

Ziehen Sie das Laufwerk ab und stecken Sie es wieder an (oder hängen Sie es aus und wieder ein), dann drücken Sie Zurücklesen: Das Zurücklesen zeigt dann, ob das Laufwerk sie behalten hat oder nur sein Cache.

Später lässt sie auf dem Laufwerk, bis sie geprüft werden; Start mit dieser Wahl liest sie zurück.</translation>
    </message>
    <message>
        <source>Read Back</source>
        <translation>Zurücklesen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>The kept files wait on the drive: Start with the choice made reads them back.</source>
        <translation>Die behaltenen Dateien warten auf dem Laufwerk: Start mit dieser Wahl liest sie zurück.</translation>
    </message>
    <message>
        <source>%1 %2 of %3 (%4 %)</source>
        <translation>%1 %2 von %3 (%4 %)</translation>
    </message>
</context>
<context>
    <name>velmora::IntervalHint</name>
    <message>
        <source>%1 %2, 95 % between %3 and %4 over %5 runs</source>
        <translation>%1 %2, 95 % zwischen %3 und %4 über %5 Läufe</translation>
    </message>
    <message>
        <source>Each repeated test shows the median of its runs:</source>
        <translation>Jeder wiederholte Test zeigt den Median seiner Läufe:</translation>
    </message>
    <message>
        <source>%1 %2, 95 % between %3 and %4 over %5 rounds</source>
        <translation>%1 %2, 95 % zwischen %3 und %4 über %5 Runden</translation>
    </message>
    <message>
        <source>Each test in rounds shows the average of its last five rounds:</source>
        <translation>Jeder Test in Runden zeigt das Mittel seiner letzten fünf Runden:</translation>
    </message>
</context>
<context>
    <name>velmora::RoundsChart</name>
    <message>
        <source>Round</source>
        <translation>Runde</translation>
    </message>
    <message>
        <source>steady: rounds %1 to %2</source>
        <translation>eingeschwungen: Runden %1 bis %2</translation>
    </message>
    <message>
        <source>not steady: the last rounds, %1 to %2</source>
        <translation>nicht eingeschwungen: die letzten Runden, %1 bis %2</translation>
    </message>
    <message>
        <source>their average, ±10 %</source>
        <translation>ihr Mittel, ±10 %</translation>
    </message>
</context>
<context>
    <name>velmora::RoundsDialog</name>
    <message>
        <source>%1 - Steady state</source>
        <translation>%1 - Eingeschwungener Zustand</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
</context>
<context>
    <name>velmora::DrivePanel</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Drive information: %1</source>
        <translation>Laufwerksinformationen: %1</translation>
    </message>
    <message>
        <source>Drive information</source>
        <translation>Laufwerksinformationen</translation>
    </message>
</context>
<context>
    <name>velmora::CardSaving</name>
    <message>
        <source>Save Card...</source>
        <translation>Karte sichern...</translation>
    </message>
    <message>
        <source>Save Card</source>
        <translation>Karte sichern</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <source>Cannot save the card to %1: %2</source>
        <translation>Die Karte kann nicht unter %1 gesichert werden: %2</translation>
    </message>
</context>
</TS>
