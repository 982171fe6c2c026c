<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>界面语言: zh 为中文, en 为英文。不给时按设置 ui/language, 再按系统语言(英文系统为英文, 其它为中文)。</source>
        <translation>Interface language: zh for Chinese, en for English. Without it: the setting ui/language, else the system language (English on an English system, Chinese otherwise).</translation>
    </message>
    <message>
        <source>--lang 的值 &apos;%1&apos; 无效: 应为 zh 或 en</source>
        <translation>--lang value &apos;%1&apos; is not valid: use zh or en</translation>
    </message>
</context>
</TS>
