<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AntennaFlow</name>
    <message>
        <source>调整值发送失败,没有下载</source>
        <translation>Sending the adjustment failed; nothing downloaded</translation>
    </message>
    <message>
        <source>串口未打开,调整值没有下载</source>
        <translation>Serial port not open; adjustment not downloaded</translation>
    </message>
    <message>
        <source>保存数据的路径没有文件夹,请写完整的路径,例如 C:\天线调整数据\俯仰数据.txt</source>
        <translation>The data path has no folder. Enter a full path, e.g. C:\antenna\pitch.txt</translation>
    </message>
    <message>
        <source>请在路径后写上文件名</source>
        <translation>Add a file name to the path</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1: %2</source>
        <translation>Cannot create folder %1: %2</translation>
    </message>
    <message>
        <source>俯仰数据文件: %1</source>
        <translation>Pitch data file: %1</translation>
    </message>
    <message>
        <source>还没有俯仰数据文件,请先按&quot;创建文件&quot;</source>
        <translation>No pitch data file yet. Press &quot;Create file&quot; first</translation>
    </message>
    <message>
        <source>转动计算失败: %1</source>
        <translation>Rotation calculation failed: %1</translation>
    </message>
    <message>
        <source>转动计算失败,没有下载调整值: %1
请检查俯仰数据文件 %2</source>
        <translation>Rotation calculation failed; adjustment not downloaded: %1
Check the pitch data file %2</translation>
    </message>
    <message>
        <source>转动控件版本号:</source>
        <translation>Rotation component version: </translation>
    </message>
    <message>
        <source>转动计算结果: %1</source>
        <translation>Rotation result: %1</translation>
    </message>
    <message>
        <source>不足3行</source>
        <translation>fewer than 3 rows</translation>
    </message>
    <message>
        <source>转动计算结果无效,没有下载调整值</source>
        <translation>Rotation result invalid; adjustment not downloaded</translation>
    </message>
    <message>
        <source>俯仰数据按由低到高的扫描计算: 第一条记录是最低俯仰, 最后一条是最高俯仰。
安装偏差角 %1°, 俯仰轴仰角 %2°, 俯仰零点 %3°。
如果数据是由高到低记录的, 安装偏差角相差180°: 请按&quot;取消&quot;, 由低到高重新记录。
按&quot;确定&quot;下载调整值。</source>
        <translation>The pitch data is taken as a sweep from low to high: the first record is the lowest pitch, the last the highest.
Mounting deviation %1°, pitch axis elevation %2°, pitch zero %3°.
If the data was recorded from high to low, the mounting deviation is 180° off: press &quot;Cancel&quot; and record again from low to high.
Press &quot;OK&quot; to download the adjustment.</translation>
    </message>
    <message>
        <source>没有下载调整值</source>
        <translation>Adjustment not downloaded</translation>
    </message>
    <message>
        <source>安装偏差角无效,没有下载调整值</source>
        <translation>Invalid mounting deviation; adjustment not downloaded</translation>
    </message>
</context>
<context>
    <name>CalcFailureText</name>
    <message>
        <source>第%1行</source>
        <translation>Line %1: </translation>
    </message>
    <message>
        <source>没有填写文件路径</source>
        <translation>No file path entered</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>File does not exist</translation>
    </message>
    <message>
        <source>选择的是文件夹,不是记录文件</source>
        <translation>This is a folder, not a record file</translation>
    </message>
    <message>
        <source>文件太大,不是记录文件</source>
        <translation>File too large for a record file</translation>
    </message>
    <message>
        <source>文件无法打开</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>读文件出错</source>
        <translation>Error reading the file</translation>
    </message>
    <message>
        <source>等待数据超时,没有读到任何内容</source>
        <translation>Timed out waiting for data; nothing read</translation>
    </message>
    <message>
        <source>文件里没有记录</source>
        <translation>No records in the file</translation>
    </message>
    <message>
        <source>%1不是记录行,文件格式不对</source>
        <translation>%1not a record line; wrong file format</translation>
    </message>
    <message>
        <source>找到%1条可用记录,需要%2条(X、Y各%3个位置)</source>
        <translation>Found %1 usable records, need %2 (%3 positions each for X and Y)</translation>
    </message>
    <message>
        <source>,另有%1条记录没有完整数据</source>
        <translation>; %1 more records are incomplete</translation>
    </message>
    <message>
        <source>%1记录%2排在记录%3之后,序号必须递增(混入了别的文件的记录?)</source>
        <translation>%1record %2 comes after record %3; numbers must increase (records from another file mixed in?)</translation>
    </message>
    <message>
        <source>记录%1的加速度合计%2 g,静止时应约为1 g</source>
        <translation>Record %1: total acceleration %2 g, should be about 1 g at rest</translation>
    </message>
    <message>
        <source>记录%1的%2轴读数为%3,转台位置应为%4,记录顺序或角度范围不对</source>
        <translation>Record %1: %2 axis reads %3, turntable position should be %4; wrong record order or angle range</translation>
    </message>
    <message>
        <source>记录的位置不足以确定系数</source>
        <translation>The recorded positions cannot determine the coefficients</translation>
    </message>
    <message>
        <source>%1记录序号为%2,第一个位置的序号应为2</source>
        <translation>%1record number is %2; the first position should be number 2</translation>
    </message>
    <message>
        <source>%1记录%2出现了两次</source>
        <translation>%1record %2 appears twice</translation>
    </message>
    <message>
        <source>缺少记录%1(%2)</source>
        <translation>Record %1 missing (%2)</translation>
    </message>
    <message>
        <source>零面数据%1</source>
        <translation>zero face data %1</translation>
    </message>
    <message>
        <source>左侧面数据%1</source>
        <translation>left side data %1</translation>
    </message>
    <message>
        <source>%1零面记录%2读数为%3,零面应在水平%4以内</source>
        <translation>%1zero face record %2 reads %3; the zero face should be within %4 of level</translation>
    </message>
    <message>
        <source>%1左侧面记录%2读数为%3,侧面两次都应有一轴接近90°且符号相同</source>
        <translation>%1left side record %2 reads %3; both side records need one axis near 90° with the same sign</translation>
    </message>
    <message>
        <source>%1斜面记录%2读数为%3,斜面的合成倾角应在2°到75°之间</source>
        <translation>%1slope record %2 reads %3; the combined tilt of a slope should be 2° to 75°</translation>
    </message>
    <message>
        <source>找到%1个斜面位置,需要至少%2个</source>
        <translation>Found %1 slope positions, need at least %2</translation>
    </message>
    <message>
        <source>约%1的斜面只有%2个方向,每个斜面需要至少%3个</source>
        <translation>The slope at about %1 has only %2 directions; each slope needs at least %3</translation>
    </message>
    <message>
        <source>读数不像同一个传感器在同一零面、侧面和斜面上的记录</source>
        <translation>The readings do not look like one sensor on the same zero face, sides and slopes</translation>
    </message>
    <message>
        <source>找到%1条可用数据,需要至少%2条</source>
        <translation>Found %1 usable data rows, need at least %2</translation>
    </message>
    <message>
        <source>记录时的姿态为%1,不是这个面的姿态</source>
        <translation>Recorded attitude %1 does not match this face</translation>
    </message>
    <message>
        <source>记录只覆盖%1到%2摄氏度的%3个温度点,需要覆盖开始和结束温度且至少%4个温度点</source>
        <translation>Records cover only %3 temperature points from %1 to %2 °C; need the start and end temperatures and at least %4 points</translation>
    </message>
    <message>
        <source>输入的角度或温度范围不对</source>
        <translation>Wrong angle or temperature range entered</translation>
    </message>
    <message>
        <source>从传感器读到的数值不对(是否已做精度标定?)</source>
        <translation>Wrong values read from the sensor (precision calibration done?)</translation>
    </message>
    <message>
        <source>第一条和最后一条记录只相差%1,需要至少%2,应从俯仰范围的一端扫到另一端</source>
        <translation>First and last records differ by only %1, need at least %2; sweep from one end of the pitch range to the other</translation>
    </message>
    <message>
        <source>%1读数%2不是天线俯仰能达到的姿态</source>
        <translation>%1reading %2 is not an attitude the antenna pitch can reach</translation>
    </message>
    <message>
        <source>读数偏离俯仰圆%1(均方根),允许%2,不是绕同一轴的一次扫描</source>
        <translation>Readings deviate %1 (RMS) from the pitch circle, %2 allowed; not one sweep about one axis</translation>
    </message>
    <message>
        <source>第一条和最后一条记录应是扫描的两端</source>
        <translation>The first and last records should be the ends of the sweep</translation>
    </message>
</context>
<context>
    <name>ChamberProgramme</name>
    <message>
        <source>温度间隔必须大于0,温箱没有设置</source>
        <translation>Temperature step must be above 0; chamber not set</translation>
    </message>
    <message>
        <source>温度超出范围(-3276到3276度),温箱没有设置</source>
        <translation>Temperature out of range (-3276 to 3276 °C); chamber not set</translation>
    </message>
    <message>
        <source>温度台阶最多32个,温箱没有设置</source>
        <translation>At most 32 temperature steps; chamber not set</translation>
    </message>
    <message>
        <source>升温时间和恒温时间必须在0到32767之间,温箱没有设置</source>
        <translation>Ramp and soak times must be 0 to 32767; chamber not set</translation>
    </message>
</context>
<context>
    <name>ChamberProgrammeFlow</name>
    <message>
        <source>第%1帧(寄存器%2)被温箱拒绝,错误码%3</source>
        <translation>Frame %1 (register %2) refused by the chamber, error code %3</translation>
    </message>
    <message>
        <source>第%1帧(寄存器%2)温箱没有回答</source>
        <translation>Frame %1 (register %2): no answer from the chamber</translation>
    </message>
    <message>
        <source>温箱串口未打开,请先打开温箱串口!</source>
        <translation>Chamber port not open. Open the chamber port first!</translation>
    </message>
    <message>
        <source>温箱没有设置: %1</source>
        <translation>Chamber not set: %1</translation>
    </message>
    <message>
        <source>请稍后！</source>
        <translation>Please wait!</translation>
    </message>
    <message>
        <source>温箱设置失败: %1</source>
        <translation>Chamber setup failed: %1</translation>
    </message>
    <message>
        <source>温箱设置成功，请检查！预计总时间%1小时.</source>
        <translation>Chamber set, please check! Estimated total time %1 h.</translation>
    </message>
</context>
<context>
    <name>ChamberRun</name>
    <message>
        <source>%1号地址倾角已做过温度标定,是否取消? 警告:取消后需有原始数据才能回复!</source>
        <translation>Sensor at address %1 is temperature calibrated. Cancel it? Warning: restoring it needs the original data!</translation>
    </message>
    <message>
        <source>%1号地址倾角已做过正交标定,是否取消? 警告:取消后需有原始数据才能回复!</source>
        <translation>Sensor at address %1 is orthogonally calibrated. Cancel it? Warning: restoring it needs the original data!</translation>
    </message>
    <message>
        <source>请重试!</source>
        <translation>Please try again!</translation>
    </message>
    <message>
        <source>无法写温度标定的记录日志: %1</source>
        <translation>Cannot write the temperature run journal: %1</translation>
    </message>
    <message>
        <source>温度标定已继续: 地址%1到%2, 记录文件 %3</source>
        <translation>Temperature run resumed: addresses %1 to %2, record file %3</translation>
    </message>
    <message>
        <source>温箱串口未打开,请先打开温箱串口!</source>
        <translation>Chamber port not open. Open the chamber port first!</translation>
    </message>
    <message>
        <source>读状态错误!</source>
        <translation>Status read error!</translation>
    </message>
    <message>
        <source>%1号地址倾角请先做精度标定!</source>
        <translation>Sensor at address %1: do the precision calibration first!</translation>
    </message>
    <message>
        <source>%1号地址倾角未做过温度标定,请确认!</source>
        <translation>Sensor at address %1 has no temperature calibration. Please check!</translation>
    </message>
    <message>
        <source>温度标定文件保存为</source>
        <translation>Save temperature record as</translation>
    </message>
    <message>
        <source>没有选择文件</source>
        <translation>No file chosen</translation>
    </message>
    <message>
        <source>温箱程序没有启动: %1</source>
        <translation>Chamber programme not started: %1</translation>
    </message>
    <message>
        <source>温度标定已开始,记录文件: %1</source>
        <translation>Temperature run started, record file: %1</translation>
    </message>
    <message>
        <source>温箱串口未打开</source>
        <translation>Chamber port not open</translation>
    </message>
    <message>
        <source>传感器没有准备好</source>
        <translation>Sensor not ready</translation>
    </message>
    <message>
        <source>传感器没有温度标定</source>
        <translation>Sensor not temperature calibrated</translation>
    </message>
    <message>
        <source>温度标定已停止 (温箱程序仍在运行)</source>
        <translation>Temperature run stopped (chamber programme still running)</translation>
    </message>
    <message>
        <source>温箱已到第%1段: 第%2段的第%3到20次采样已错过</source>
        <translation>Chamber is at segment %1: samples %3 to 20 of segment %2 were missed</translation>
    </message>
    <message>
        <source>温度标定: 温箱第%1段, 剩余%2分钟</source>
        <translation>Temperature run: chamber segment %1, %2 min left</translation>
    </message>
    <message>
        <source>温度标定: 串口已断开, 等待重新连接后重做第%1次采样</source>
        <translation>Temperature run: port lost, sample %1 is redone after reconnecting</translation>
    </message>
    <message>
        <source>温度记录没有写入: %1
%2</source>
        <translation>Temperature record not written: %1
%2</translation>
    </message>
    <message>
        <source>温度标定: 第%1/20次采样, 地址%2, 记录文件 %3</source>
        <translation>Temperature run: sample %1/20, address %2, record file %3</translation>
    </message>
    <message>
        <source>温度标定结束!</source>
        <translation>Temperature run finished!</translation>
    </message>
    <message>
        <source>温度标定结束: 传感器停在单次输出, 按&quot;连续输出&quot;恢复显示</source>
        <translation>Temperature run finished: sensor left in single output; press &quot;Stream&quot; to resume the display</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>串口未打开,命令没有发送</source>
        <translation>Serial port not open; command not sent</translation>
    </message>
    <message>
        <source>命令发送失败</source>
        <translation>Sending the command failed</translation>
    </message>
</context>
<context>
    <name>CurrentLoopFlow</name>
    <message>
        <source>角度量程必须是0到255的整数,没有写量程</source>
        <translation>Angle range must be a whole number 0 to 255; range not written</translation>
    </message>
    <message>
        <source>数据错误,请重新输入!</source>
        <translation>Bad data, enter it again!</translation>
    </message>
</context>
<context>
    <name>Downloads</name>
    <message>
        <source>结果只有%1行,需要%2行</source>
        <translation>Result has only %1 rows, needs %2</translation>
    </message>
    <message>
        <source>第%1行不是有效数值</source>
        <translation>Row %1 is not a valid number</translation>
    </message>
</context>
<context>
    <name>FactoryInfo</name>
    <message>
        <source>工厂信息太长(%1个字符),最多%2个字符,没有写入</source>
        <translation>Factory info too long (%1 characters, at most %2); not written</translation>
    </message>
    <message>
        <source>工厂信息含有字符&quot;%1&quot;,只能写入单字节字符,没有写入</source>
        <translation>Factory info contains &quot;%1&quot;; only single-byte characters can be written; not written</translation>
    </message>
    <message>
        <source>工厂信息不能含有字符&quot;$&quot;(读出时它是结束符),没有写入</source>
        <translation>Factory info must not contain &quot;$&quot; (it ends the reply); not written</translation>
    </message>
</context>
<context>
    <name>FactoryInfoFlow</name>
    <message>
        <source>读工厂信息命令发送失败</source>
        <translation>Sending the read factory info command failed</translation>
    </message>
    <message>
        <source>串口未打开,没有读工厂信息</source>
        <translation>Serial port not open; factory info not read</translation>
    </message>
    <message>
        <source>正在读工厂信息</source>
        <translation>Reading factory info</translation>
    </message>
    <message>
        <source>读工厂信息没有收到完整的回复</source>
        <translation>Read factory info: reply incomplete</translation>
    </message>
    <message>
        <source>读工厂信息: %1 ms内没有收到完整的回复(收到%2字节)</source>
        <translation>Read factory info: no complete reply within %1 ms (%2 bytes received)</translation>
    </message>
    <message>
        <source>没有工厂信息</source>
        <translation>No factory info</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>Serial port not open</translation>
    </message>
    <message>
        <source>%1号地址传感器%2 ms内没有回答</source>
        <translation>Sensor at address %1 did not answer within %2 ms</translation>
    </message>
    <message>
        <source>%1号地址传感器的回答不是工厂信息</source>
        <translation>The answer of the sensor at address %1 is not factory info</translation>
    </message>
    <message>
        <source>%1号地址传感器的工厂信息不完整(收到%2字节)</source>
        <translation>Factory info of the sensor at address %1 incomplete (%2 bytes received)</translation>
    </message>
    <message>
        <source>请输入工厂信息!</source>
        <translation>Enter the factory info!</translation>
    </message>
    <message>
        <source>工厂信息发送失败,没有写入</source>
        <translation>Sending the factory info failed; not written</translation>
    </message>
    <message>
        <source>串口未打开,工厂信息没有写入</source>
        <translation>Serial port not open; factory info not written</translation>
    </message>
    <message>
        <source>工厂信息已发送到%1号地址: %2</source>
        <translation>Factory info sent to address %1: %2</translation>
    </message>
</context>
<context>
    <name>FlowHost</name>
    <message>
        <source>无法创建文件 %1: %2</source>
        <translation>Cannot create file %1: %2</translation>
    </message>
    <message>
        <source>文本文件(*.txt)|*.txt</source>
        <translation>Text files(*.txt)|*.txt</translation>
    </message>
</context>
<context>
    <name>OrthogonalFlow</name>
    <message>
        <source>调用控件错误,请检查数据!</source>
        <translation>Component call failed, check the data!</translation>
    </message>
    <message>
        <source>记录零面数据2</source>
        <translation>Record zero 2</translation>
    </message>
    <message>
        <source>记录左侧面数据1</source>
        <translation>Record left side 1</translation>
    </message>
    <message>
        <source>记录左侧面数据2</source>
        <translation>Record left side 2</translation>
    </message>
    <message>
        <source>记录斜面数据%1</source>
        <translation>Record slope %1</translation>
    </message>
    <message>
        <source>KB417正交标定文件保存为</source>
        <translation>Save KB417 orthogonal file as</translation>
    </message>
    <message>
        <source> 正交文件%1创建成功!</source>
        <translation>Orthogonal file %1 created!</translation>
    </message>
    <message>
        <source>传感器没有准备好</source>
        <translation>Sensor not ready</translation>
    </message>
    <message>
        <source>KB417正交标定文件为</source>
        <translation>KB417 orthogonal file</translation>
    </message>
    <message>
        <source>没有选择文件</source>
        <translation>No file chosen</translation>
    </message>
    <message>
        <source>计算结果无效</source>
        <translation>Calculation result invalid</translation>
    </message>
    <message>
        <source>正交标定计算失败,没有下载系数: %1</source>
        <translation>Orthogonal calculation failed; coefficients not downloaded: %1</translation>
    </message>
    <message>
        <source>正交控件版本号</source>
        <translation>Orthogonal component version </translation>
    </message>
    <message>
        <source>正交标定系数发送失败,没有下载</source>
        <translation>Sending the orthogonal coefficients failed; not downloaded</translation>
    </message>
    <message>
        <source>串口未打开,正交标定系数没有下载</source>
        <translation>Serial port not open; orthogonal coefficients not downloaded</translation>
    </message>
    <message>
        <source>%1号地址倾角正交标定系数已下载</source>
        <translation>Orthogonal coefficients downloaded to address %1</translation>
    </message>
    <message>
        <source>正交标定结果</source>
        <translation>Orthogonal calibration result</translation>
    </message>
    <message>
        <source>补偿前最大值</source>
        <translation>Max before </translation>
    </message>
    <message>
        <source>补偿前最小值</source>
        <translation>Min before </translation>
    </message>
    <message>
        <source>补偿后最大值</source>
        <translation>Max after </translation>
    </message>
    <message>
        <source>补偿后最小值</source>
        <translation>Min after </translation>
    </message>
</context>
<context>
    <name>OutputModes</name>
    <message>
        <source>单次输出</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>连续输出</source>
        <translation>Stream</translation>
    </message>
    <message>
        <source>HEX输出</source>
        <translation>HEX output</translation>
    </message>
    <message>
        <source>ASCII输出</source>
        <translation>ASCII output</translation>
    </message>
    <message>
        <source>加速度输出</source>
        <translation>Accel output</translation>
    </message>
</context>
<context>
    <name>PrecisionFlow</name>
    <message>
        <source>KB417精度标定文件保存为</source>
        <translation>Save KB417 precision file as</translation>
    </message>
    <message>
        <source>精度标定文件: %1</source>
        <translation>Precision file: %1</translation>
    </message>
    <message>
        <source>记录加速度%1</source>
        <translation>Record accel %1</translation>
    </message>
    <message>
        <source>KB417精度标定文件为</source>
        <translation>KB417 precision file</translation>
    </message>
    <message>
        <source>没有选择文件</source>
        <translation>No file chosen</translation>
    </message>
    <message>
        <source>精度标定计算失败,没有下载系数: %1</source>
        <translation>Precision calculation failed; coefficients not downloaded: %1</translation>
    </message>
    <message>
        <source>请检查记录文件</source>
        <translation>check the record file</translation>
    </message>
    <message>
        <source>精度控件版本号:</source>
        <translation>Precision component version: </translation>
    </message>
    <message>
        <source>精度标定结果无效,没有下载系数: %1</source>
        <translation>Precision result invalid; coefficients not downloaded: %1</translation>
    </message>
    <message>
        <source>精度标定系数发送失败,没有下载</source>
        <translation>Sending the precision coefficients failed; not downloaded</translation>
    </message>
    <message>
        <source>串口未打开,精度标定系数没有下载</source>
        <translation>Serial port not open; precision coefficients not downloaded</translation>
    </message>
    <message>
        <source>计算结果没有误差值</source>
        <translation>Calculation result has no error values</translation>
    </message>
    <message>
        <source>精度标定结果</source>
        <translation>Precision calibration result</translation>
    </message>
</context>
<context>
    <name>ProductCode</name>
    <message>
        <source>军品  P</source>
        <translation>Military  P</translation>
    </message>
    <message>
        <source>工程机械 M</source>
        <translation>Machinery M</translation>
    </message>
    <message>
        <source>船舶 S</source>
        <translation>Marine S</translation>
    </message>
    <message>
        <source>通用 N</source>
        <translation>General N</translation>
    </message>
    <message>
        <source>-40℃--85℃ E</source>
        <translation>-40℃--85℃ E</translation>
    </message>
    <message>
        <source>0℃--70℃ C</source>
        <translation>0℃--70℃ C</translation>
    </message>
    <message>
        <source>-50℃--100℃ M</source>
        <translation>-50℃--100℃ M</translation>
    </message>
    <message>
        <source>5V  A</source>
        <translation>5V  A</translation>
    </message>
    <message>
        <source>9--15V  B</source>
        <translation>9--15V  B</translation>
    </message>
    <message>
        <source>18--30V  C</source>
        <translation>18--30V  C</translation>
    </message>
    <message>
        <source>5V,12V兼容 D</source>
        <translation>5V/12V D</translation>
    </message>
    <message>
        <source>±12V  F</source>
        <translation>±12V  F</translation>
    </message>
    <message>
        <source>电池  H</source>
        <translation>Battery  H</translation>
    </message>
    <message>
        <source>封装,插头 O</source>
        <translation>Housed, plug O</translation>
    </message>
    <message>
        <source>封装,引线 A</source>
        <translation>Housed, leads A</translation>
    </message>
    <message>
        <source>无封装 B</source>
        <translation>No housing B</translation>
    </message>
    <message>
        <source>有补偿 T</source>
        <translation>Compensated T</translation>
    </message>
    <message>
        <source>无补偿 N</source>
        <translation>None N</translation>
    </message>
    <message>
        <source>RS232 T</source>
        <translation>RS232 T</translation>
    </message>
    <message>
        <source>RS485 F</source>
        <translation>RS485 F</translation>
    </message>
    <message>
        <source>RS422 A</source>
        <translation>RS422 A</translation>
    </message>
    <message>
        <source>CAN C</source>
        <translation>CAN C</translation>
    </message>
    <message>
        <source>90  N</source>
        <translation>90  N</translation>
    </message>
    <message>
        <source>60  S</source>
        <translation>60  S</translation>
    </message>
    <message>
        <source>45  F</source>
        <translation>45  F</translation>
    </message>
    <message>
        <source>30  T</source>
        <translation>30  T</translation>
    </message>
    <message>
        <source>15  O</source>
        <translation>15  O</translation>
    </message>
    <message>
        <source>8  E</source>
        <translation>8  E</translation>
    </message>
    <message>
        <source>HEX格式 H</source>
        <translation>HEX H</translation>
    </message>
    <message>
        <source>PR格式 P</source>
        <translation>PR P</translation>
    </message>
    <message>
        <source>ASCII格式 A</source>
        <translation>ASCII A</translation>
    </message>
    <message>
        <source>H,P转换 K</source>
        <translation>H/P switch K</translation>
    </message>
    <message>
        <source>模拟 V</source>
        <translation>Analog V</translation>
    </message>
    <message>
        <source>电流 I</source>
        <translation>Current I</translation>
    </message>
    <message>
        <source>标准 S</source>
        <translation>Standard S</translation>
    </message>
    <message>
        <source>快速 A</source>
        <translation>Fast A</translation>
    </message>
    <message>
        <source>慢速 D</source>
        <translation>Slow D</translation>
    </message>
    <message>
        <source>客户甲 S</source>
        <translation>Customer A S</translation>
    </message>
    <message>
        <source>客户乙 X</source>
        <translation>Customer B X</translation>
    </message>
    <message>
        <source>客户丙 H</source>
        <translation>Customer C H</translation>
    </message>
    <message>
        <source>客户丁 Z</source>
        <translation>Customer D Z</translation>
    </message>
    <message>
        <source>客户戊 L</source>
        <translation>Customer E L</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>产品等级</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>封装形式</source>
        <translation>Housing</translation>
    </message>
    <message>
        <source>温度补偿</source>
        <translation>Temp. comp.</translation>
    </message>
    <message>
        <source>接口</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>输出速率</source>
        <translation>Output rate</translation>
    </message>
    <message>
        <source>工作温度</source>
        <translation>Work temp.</translation>
    </message>
    <message>
        <source>量程</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>工作电压</source>
        <translation>Supply</translation>
    </message>
    <message>
        <source>输出格式</source>
        <translation>Output format</translation>
    </message>
    <message>
        <source>客户</source>
        <translation>Customer</translation>
    </message>
</context>
<context>
    <name>ProductComposer</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ReaderSwitch</name>
    <message>
        <source>HEX输出</source>
        <translation>HEX output</translation>
    </message>
    <message>
        <source>ASCII输出</source>
        <translation>ASCII output</translation>
    </message>
    <message>
        <source>工厂标定输出</source>
        <translation>factory calibration output</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>RecordWriter</name>
    <message>
        <source>标定记录没有打开,这一行没有记下</source>
        <translation>Station record not open; this row was not recorded</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>没有记录文件</source>
        <translation>No record file</translation>
    </message>
    <message>
        <source>请在路径后写上文件名</source>
        <translation>Add a file name to the path</translation>
    </message>
    <message>
        <source>还没有俯仰数据文件,请先按&quot;创建文件&quot;</source>
        <translation>No pitch data file yet. Press &quot;Create file&quot; first</translation>
    </message>
</context>
<context>
    <name>StationLog</name>
    <message>
        <source>标定记录没有打开,这一行没有记下</source>
        <translation>Station record not open; this row was not recorded</translation>
    </message>
</context>
<context>
    <name>StationRecord</name>
    <message>
        <source>记录数据库无法开始事务</source>
        <translation>Record database cannot begin a transaction</translation>
    </message>
    <message>
        <source>记录数据库无法加锁</source>
        <translation>Record database cannot be locked</translation>
    </message>
    <message>
        <source>无法建立记录数据库的版本表</source>
        <translation>Cannot create the record database version table</translation>
    </message>
    <message>
        <source>无法读取记录数据库的版本</source>
        <translation>Cannot read the record database version</translation>
    </message>
    <message>
        <source>记录数据库的版本 %1 比本程序支持的版本 %2 新，请升级程序</source>
        <translation>Record database version %1 is newer than the supported version %2. Please update the program</translation>
    </message>
    <message>
        <source>记录数据库升级到版本 %1 失败</source>
        <translation>Upgrading the record database to version %1 failed</translation>
    </message>
    <message>
        <source>记录数据库升级无法提交</source>
        <translation>Record database upgrade cannot be committed</translation>
    </message>
    <message>
        <source>缺少 SQLite 数据库驱动</source>
        <translation>SQLite database driver missing</translation>
    </message>
    <message>
        <source>缺少 PostgreSQL 数据库驱动</source>
        <translation>PostgreSQL database driver missing</translation>
    </message>
    <message>
        <source>记录服务器地址无效</source>
        <translation>Invalid record server address</translation>
    </message>
    <message>
        <source>无法建立记录数据库的文件夹 %1</source>
        <translation>Cannot create the record database folder %1</translation>
    </message>
    <message>
        <source>无法连接记录服务器</source>
        <translation>Cannot connect to the record server</translation>
    </message>
    <message>
        <source>无法打开记录数据库 %1</source>
        <translation>Cannot open the record database %1</translation>
    </message>
    <message>
        <source>记录数据库未打开</source>
        <translation>Record database not open</translation>
    </message>
    <message>
        <source>记录种类无效：%1</source>
        <translation>Invalid record kind: %1</translation>
    </message>
    <message>
        <source>结论无效：%1</source>
        <translation>Invalid verdict: %1</translation>
    </message>
    <message>
        <source>站名为空，记录无法写入</source>
        <translation>Station name empty; record cannot be written</translation>
    </message>
    <message>
        <source>记录写入失败</source>
        <translation>Writing the record failed</translation>
    </message>
    <message>
        <source>要更正的记录 %1 不存在</source>
        <translation>Record %1 to correct does not exist</translation>
    </message>
    <message>
        <source>内容被改动：哈希与内容不符</source>
        <translation>Content changed: hash does not match the content</translation>
    </message>
    <message>
        <source>记录链断开：本站之前的记录缺失</source>
        <translation>Record chain broken: earlier records of this station missing</translation>
    </message>
    <message>
        <source>记录链断开：前一行缺失或被改动</source>
        <translation>Record chain broken: previous row missing or changed</translation>
    </message>
    <message>
        <source>未设置记录服务器</source>
        <translation>No record server set</translation>
    </message>
    <message>
        <source>%1，%2 条记录在本机等待发送</source>
        <translation>%1, %2 records waiting here to be sent</translation>
    </message>
    <message>
        <source>读取本机待发送记录失败</source>
        <translation>Reading the local records to send failed</translation>
    </message>
    <message>
        <source>记录服务器写入失败</source>
        <translation>Writing to the record server failed</translation>
    </message>
    <message>
        <source>本机待发送记录无法更新</source>
        <translation>Local records to send cannot be updated</translation>
    </message>
    <message>
        <source>已向记录服务器发送 %1 条记录</source>
        <translation>Sent %1 records to the record server</translation>
    </message>
    <message>
        <source>记录服务器已是最新</source>
        <translation>Record server is up to date</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message>
        <source>%1号地址倾角已做过正交标定,是否取消?警告:取消后需有原始数据才能恢复!</source>
        <translation>Sensor at address %1 is orthogonally calibrated. Cancel it? Warning: restoring it needs the original data!</translation>
    </message>
    <message>
        <source>%1号地址倾角已做过零点标定,是否取消?</source>
        <translation>Sensor at address %1 is zero calibrated. Cancel it?</translation>
    </message>
    <message>
        <source>%1号倾角可以正交标定!</source>
        <translation>Sensor %1 is ready for orthogonal calibration!</translation>
    </message>
    <message>
        <source>开始正交标定失败,请重试!</source>
        <translation>Starting the orthogonal calibration failed, please try again!</translation>
    </message>
    <message>
        <source>%1号地址倾角已做过温度标定,是否取消?警告:取消后需有原始数据才能恢复!</source>
        <translation>Sensor at address %1 is temperature calibrated. Cancel it? Warning: restoring it needs the original data!</translation>
    </message>
    <message>
        <source>%1号地址倾角可做温度标定!</source>
        <translation>Sensor at address %1 is ready for temperature calibration!</translation>
    </message>
    <message>
        <source>开始温度标定失败,请重试!</source>
        <translation>Starting the temperature calibration failed, please try again!</translation>
    </message>
    <message>
        <source>串口未打开,请先打开串口!</source>
        <translation>Serial port not open. Open the port first!</translation>
    </message>
    <message>
        <source>%1号地址倾角请先做精度标定!</source>
        <translation>Sensor at address %1: do the precision calibration first!</translation>
    </message>
    <message>
        <source>%1号地址倾角已有的标定没有取消</source>
        <translation>Sensor at address %1: existing calibration kept</translation>
    </message>
    <message>
        <source>%1号地址倾角没有准备好</source>
        <translation>Sensor at address %1 not ready</translation>
    </message>
    <message>
        <source>读状态错误!</source>
        <translation>Status read error!</translation>
    </message>
    <message>
        <source>%1号地址倾角读状态错误!</source>
        <translation>Sensor at address %1: status read error!</translation>
    </message>
</context>
<context>
    <name>TemperatureFlow</name>
    <message>
        <source>X轴 Y轴零点数据</source>
        <translation>X/Y zero data</translation>
    </message>
    <message>
        <source>X轴+30°面数据</source>
        <translation>X +30° face data</translation>
    </message>
    <message>
        <source>X轴-30°面数据</source>
        <translation>X -30° face data</translation>
    </message>
    <message>
        <source>Y轴+30°面数据</source>
        <translation>Y +30° face data</translation>
    </message>
    <message>
        <source>Y轴-30°面数据</source>
        <translation>Y -30° face data</translation>
    </message>
    <message>
        <source>温度补偿数据无效</source>
        <translation>Temperature compensation data invalid</translation>
    </message>
    <message>
        <source>X轴补偿数据无效</source>
        <translation>X compensation data invalid</translation>
    </message>
    <message>
        <source>Y轴补偿数据无效</source>
        <translation>Y compensation data invalid</translation>
    </message>
    <message>
        <source>传感器没有准备好</source>
        <translation>Sensor not ready</translation>
    </message>
    <message>
        <source>读传感器数值错误,没有温度补偿!</source>
        <translation>Error reading sensor values; no temperature compensation!</translation>
    </message>
    <message>
        <source>%1号地址倾角%2</source>
        <translation>Sensor at address %1: %2</translation>
    </message>
    <message>
        <source>温度补偿结果无效,没有下载系数: %1</source>
        <translation>Temperature compensation result invalid; coefficients not downloaded: %1</translation>
    </message>
    <message>
        <source>温度补偿系数发送失败,没有下载</source>
        <translation>Sending the temperature coefficients failed; not downloaded</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>Serial port not open</translation>
    </message>
    <message>
        <source>补偿前%1° 补偿后%2°</source>
        <translation>Before %1° After %2°</translation>
    </message>
    <message>
        <source>%1号地址倾角温度补偿系数已下载: %2 %3</source>
        <translation>Temperature coefficients downloaded to address %1: %2 %3</translation>
    </message>
    <message>
        <source>温度补偿结果</source>
        <translation>Temperature compensation result</translation>
    </message>
    <message>
        <source>检查%1</source>
        <translation>Check %1</translation>
    </message>
    <message>
        <source>温度补偿计算失败,没有下载系数</source>
        <translation>Temperature calculation failed; coefficients not downloaded</translation>
    </message>
</context>
<context>
    <name>UserCommand</name>
    <message>
        <source>速度1</source>
        <translation>Speed 1</translation>
    </message>
    <message>
        <source>速度2</source>
        <translation>Speed 2</translation>
    </message>
    <message>
        <source>速度3</source>
        <translation>Speed 3</translation>
    </message>
    <message>
        <source>速度4</source>
        <translation>Speed 4</translation>
    </message>
    <message>
        <source>速度5</source>
        <translation>Speed 5</translation>
    </message>
    <message>
        <source>滤波1</source>
        <translation>Filter 1</translation>
    </message>
    <message>
        <source>滤波2</source>
        <translation>Filter 2</translation>
    </message>
    <message>
        <source>滤波3</source>
        <translation>Filter 3</translation>
    </message>
    <message>
        <source>滤波4</source>
        <translation>Filter 4</translation>
    </message>
    <message>
        <source>滤波5</source>
        <translation>Filter 5</translation>
    </message>
    <message>
        <source>滤波6</source>
        <translation>Filter 6</translation>
    </message>
    <message>
        <source>滤波7</source>
        <translation>Filter 7</translation>
    </message>
    <message>
        <source>滤波8</source>
        <translation>Filter 8</translation>
    </message>
    <message>
        <source>取消滤波</source>
        <translation>No filter</translation>
    </message>
    <message>
        <source>上电延时1秒</source>
        <translation>Delay 1 s</translation>
    </message>
    <message>
        <source>上电延时3秒</source>
        <translation>Delay 3 s</translation>
    </message>
    <message>
        <source>上电延时5秒</source>
        <translation>Delay 5 s</translation>
    </message>
    <message>
        <source>取消上电延时</source>
        <translation>No delay</translation>
    </message>
    <message>
        <source>单次输出</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>连续输出</source>
        <translation>Stream</translation>
    </message>
    <message>
        <source>X0+</source>
        <translation>X0+</translation>
    </message>
    <message>
        <source>X0-</source>
        <translation>X0-</translation>
    </message>
    <message>
        <source>Y0+</source>
        <translation>Y0+</translation>
    </message>
    <message>
        <source>Y0-</source>
        <translation>Y0-</translation>
    </message>
    <message>
        <source>X角度置零</source>
        <translation>Zero X</translation>
    </message>
    <message>
        <source>Y角度置零</source>
        <translation>Zero Y</translation>
    </message>
    <message>
        <source>恢复工厂零点</source>
        <translation>Factory zero</translation>
    </message>
    <message>
        <source>设置X反向</source>
        <translation>Reverse X</translation>
    </message>
    <message>
        <source>设置Y反向</source>
        <translation>Reverse Y</translation>
    </message>
    <message>
        <source>取消X反向</source>
        <translation>Normal X</translation>
    </message>
    <message>
        <source>取消Y反向</source>
        <translation>Normal Y</translation>
    </message>
</context>
<context>
    <name>UserPaths</name>
    <message>
        <source>磁盘已满</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>磁盘配额已用完</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>磁盘只读,不能写入</source>
        <translation>Disk is read-only</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>No write permission</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>Folder does not exist</translation>
    </message>
    <message>
        <source>这是一个文件夹,不是文件</source>
        <translation>This is a folder, not a file</translation>
    </message>
    <message>
        <source>磁盘读写错误</source>
        <translation>Disk read/write error</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>无法打开文件</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>Cannot write the file</translation>
    </message>
    <message>
        <source>没有文件夹</source>
        <translation>No folder</translation>
    </message>
    <message>
        <source>不是文件夹</source>
        <translation>Not a folder</translation>
    </message>
    <message>
        <source>上级文件夹不存在</source>
        <translation>Parent folder does not exist</translation>
    </message>
    <message>
        <source>无法创建文件夹</source>
        <translation>Cannot create the folder</translation>
    </message>
    <message>
        <source>没有文件名</source>
        <translation>No file name</translation>
    </message>
</context>
<context>
    <name>Verdict</name>
    <message>
        <source>补偿后最大角度误差</source>
        <translation>Max angle error after</translation>
    </message>
    <message>
        <source>补偿后合成倾角偏差范围</source>
        <translation>Combined tilt spread after</translation>
    </message>
    <message>
        <source>补偿后最大角度变化</source>
        <translation>Max angle change after</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>合格  %1 %2°, 要求&lt; %3°</source>
        <translation>Pass  %1 %2°, limit &lt; %3°</translation>
    </message>
    <message>
        <source>不合格  %1 %2°, 要求&lt; %3°</source>
        <translation>Fail  %1 %2°, limit &lt; %3°</translation>
    </message>
</context>
</TS>
