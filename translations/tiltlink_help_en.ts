<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>tiltlink::GuideWindow</name>
    <message>
        <source>用户手册</source>
        <translation>User Guide</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>回到前一页 (Alt+左箭头)</source>
        <translation>Previous page (Alt+Left)</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>回到后一页 (Alt+右箭头)</source>
        <translation>Next page (Alt+Right)</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>章节</source>
        <translation>Chapters</translation>
    </message>
    <message>
        <source>手册正文</source>
        <translation>Guide text</translation>
    </message>
    <message>
        <source>用户手册 - %1</source>
        <translation>User Guide - %1</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::MainWindow</name>
    <message>
        <source>用户手册(&amp;U)</source>
        <translation>&amp;User Guide</translation>
    </message>
    <message>
        <source>构建: %1, %2
提交: %3
构建日期: %4</source>
        <translation>Build: %1, %2
Commit: %3
Build date: %4</translation>
    </message>
    <message>
        <source>未指定</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>unknown</translation>
    </message>
</context>
</TS>
