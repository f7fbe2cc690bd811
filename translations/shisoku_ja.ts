<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>TErrorBox</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>display</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Where a number is typed in and the result is shown</source>
        <translation>数値を入力し、結果を表示する欄</translation>
    </message>
    <message>
        <source>plus</source>
        <translation>足す</translation>
    </message>
    <message>
        <source>Adds the next number to the number on the display</source>
        <translation>表示の数値に次の数値を足す</translation>
    </message>
    <message>
        <source>minus</source>
        <translation>引く</translation>
    </message>
    <message>
        <source>Subtracts the next number from the number on the display</source>
        <translation>表示の数値から次の数値を引く</translation>
    </message>
    <message>
        <source>times</source>
        <translation>掛ける</translation>
    </message>
    <message>
        <source>Multiplies the number on the display by the next number</source>
        <translation>表示の数値に次の数値を掛ける</translation>
    </message>
    <message>
        <source>divided by</source>
        <translation>割る</translation>
    </message>
    <message>
        <source>Divides the number on the display by the next number</source>
        <translation>表示の数値を次の数値で割る</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>等号</translation>
    </message>
    <message>
        <source>Shows the result of the calculation</source>
        <translation>計算の結果を表示する</translation>
    </message>
</context>
</TS>
