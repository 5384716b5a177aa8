<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Strings</name>
    <message>
        <source>バージョン情報 VELMORA(&amp;A)...</source>
        <translation>&amp;About VELMORA...</translation>
    </message>
    <message>
        <source>ベンチマークを行うドライブを設定出来ます</source>
        <translation>Choose the drive to benchmark</translation>
    </message>
    <message>
        <source>ベンチマーク時に使用する容量を指定出来ます。</source>
        <translation>Choose the amount of data the benchmark uses.</translation>
    </message>
</context>
<context>
    <name>velmora::AboutDialog</name>
    <message>
        <source>バージョン情報 VELMORA</source>
        <translation>About VELMORA</translation>
    </message>
</context>
</TS>
