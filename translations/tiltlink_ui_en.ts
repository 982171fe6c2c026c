<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CheckedButtons</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>在程序内启动模拟传感器总线(地址2,串口1)和模拟温箱(串口3)。</source>
        <translation>Start a simulated sensor bus (address 2, port 1) and a simulated chamber (port 3) inside the program.</translation>
    </message>
    <message>
        <source>把串口号N对应到设备,例如 --port 1=/dev/ttyUSB0 (可重复)。</source>
        <translation>Map port number N to a device, e.g. --port 1=/dev/ttyUSB0 (repeatable).</translation>
    </message>
    <message>
        <source>代表Windows路径中各盘符的文件夹(默认 ~/tiltlink)。</source>
        <translation>Folder that stands for the drive letters of Windows paths (default ~/tiltlink).</translation>
    </message>
    <message>
        <source>窗口出现后按一次&quot;打开串口&quot;。</source>
        <translation>Press &quot;Open port&quot; once the window is shown.</translation>
    </message>
    <message>
        <source>把主窗口的图片存到FILE(与 --quit-after 一起用)。</source>
        <translation>Save a picture of the main window to FILE (use with --quit-after).</translation>
    </message>
    <message>
        <source>MS毫秒后结束程序。</source>
        <translation>End the program after MS milliseconds.</translation>
    </message>
    <message>
        <source>三个标签栏显示第A、B、C页,例如 0,1,2。</source>
        <translation>Show pages A, B, C of the three tab strips, e.g. 0,1,2.</translation>
    </message>
    <message>
        <source>模拟传感器的误差组: 0为理想传感器(用户版默认),其它数字为各有真实误差的传感器(工厂版默认1)。</source>
        <translation>Error set of the simulated sensor: 0 is an ideal sensor (user edition default), other numbers are sensors with realistic errors (factory edition default 1).</translation>
    </message>
    <message>
        <source>程序时钟比实际时间快N倍(默认1): 60时一分钟的等待和超时一秒钟过完。用于模拟演示;接真实传感器时回答的超时也会变短。</source>
        <translation>Run the program clock N times faster than real time (default 1): at 60 a one-minute wait or timeout passes in one second. For simulated demos; with a real sensor the reply timeouts get shorter too.</translation>
    </message>
    <message>
        <source>模拟传感器的数据像经过USB转串口那样分块到达: 每MS毫秒(1-255)一块,FTDI转换器为16。</source>
        <translation>Deliver the simulated sensor data in blocks as a USB-serial adapter does: one block every MS milliseconds (1-255); 16 for an FTDI adapter.</translation>
    </message>
    <message>
        <source>模拟传感器的地址,例如 2,3,4 用于三个传感器的温度标定(默认2)。几个传感器同时连续输出会互相干扰,和真实总线一样: 先设为单次输出。</source>
        <translation>Addresses of the simulated sensors, e.g. 2,3,4 for a temperature calibration of three sensors (default 2). Several sensors in continuous output disturb each other, as on a real bus: set them to single output first.</translation>
    </message>
    <message>
        <source>模拟传感器出厂时已做过精度标定,可直接练习正交标定和温度标定。</source>
        <translation>The simulated sensors leave the factory precision-calibrated, so orthogonal and temperature calibration can be practised at once.</translation>
    </message>
    <message>
        <source>标定记录: SQLite文件,或共用的服务器 postgresql://用户@主机/数据库(记录先存在数据文件夹的 tiltlink.db,服务器可达时再上传)。默认为数据文件夹中的 tiltlink.db。</source>
        <translation>Calibration record: an SQLite file, or a shared server postgresql://user@host/database (rows are kept in tiltlink.db in the data folder first and uploaded when the server can be reached). Default: tiltlink.db in the data folder.</translation>
    </message>
    <message>
        <source>双轴串口倾角传感器的电脑软件。</source>
        <translation>PC software for the two-axis serial tilt sensor.</translation>
    </message>
    <message>
        <source>--time-scale 的值 &apos;%1&apos; 无效: 应为大于0、不超过%2的数</source>
        <translation>Invalid --time-scale value &apos;%1&apos;: must be a number above 0 and at most %2</translation>
    </message>
    <message>
        <source>--demo-addresses 的值 &apos;%1&apos; 无效: 应为互不相同的0到255</source>
        <translation>Invalid --demo-addresses value &apos;%1&apos;: must be distinct numbers from 0 to 255</translation>
    </message>
    <message>
        <source>--demo-adapter 的值 &apos;%1&apos; 无效: 应为1到255的毫秒数</source>
        <translation>Invalid --demo-adapter value &apos;%1&apos;: must be 1 to 255 milliseconds</translation>
    </message>
</context>
<context>
    <name>Form1Layout</name>
    <message>
        <source>X角度</source>
        <translation>X angle</translation>
    </message>
    <message>
        <source>Y角度</source>
        <translation>Y angle</translation>
    </message>
    <message>
        <source>HEX输出|ASCII输出|工厂标定输出</source>
        <extracomment>The captions of the tabs, one per tab, separated by &apos;|&apos;.</extracomment>
        <translation>HEX output|ASCII output|Calibration output</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <source>地址号</source>
        <translation>Addr.</translation>
    </message>
    <message>
        <source>数据保存到:</source>
        <translation>Save data to:</translation>
    </message>
    <message>
        <source>开始保存数据</source>
        <translation>Start saving</translation>
    </message>
    <message>
        <source>停止保存数据</source>
        <translation>Stop saving</translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation>Port setup</translation>
    </message>
    <message>
        <source>选择串口 </source>
        <translation>Port </translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>用户命令|工厂命令</source>
        <extracomment>The captions of the tabs, one per tab, separated by &apos;|&apos;.</extracomment>
        <translation>User commands|Factory commands</translation>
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
        <source>计算零点</source>
        <translation>Calc. zero</translation>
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
        <source>写地址</source>
        <translation>Set addr.</translation>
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
        <source>进入工厂标定</source>
        <translation>Factory</translation>
    </message>
    <message>
        <source>波特率4800</source>
        <translation>Baud 4800</translation>
    </message>
    <message>
        <source>波特率9600</source>
        <translation>Baud 9600</translation>
    </message>
    <message>
        <source>波特率19200</source>
        <translation>Baud 19200</translation>
    </message>
    <message>
        <source>波特率38400</source>
        <translation>Baud 38400</translation>
    </message>
    <message>
        <source>单次输出</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>连续输出</source>
        <translation>Cont. out</translation>
    </message>
    <message>
        <source>设置X反向</source>
        <translation>Invert X</translation>
    </message>
    <message>
        <source>设置Y反向</source>
        <translation>Invert Y</translation>
    </message>
    <message>
        <source>取消X反向</source>
        <translation>Normal X</translation>
    </message>
    <message>
        <source>取消Y反向</source>
        <translation>Normal Y</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>用户命令</source>
        <translation>User</translation>
    </message>
    <message>
        <source>精度标定|温度标定|正交标定|4-20mA标定|工厂信息|天线调整</source>
        <extracomment>The captions of the tabs, one per tab, separated by &apos;|&apos;.</extracomment>
        <translation>Precision|Temperature|Orthogonal|4-20mA|Factory info|Antenna</translation>
    </message>
    <message>
        <source>室温进行补偿,标定后精度&lt;0.1°合格</source>
        <translation>At room temperature; pass if error after calibration &lt; 0.1°</translation>
    </message>
    <message>
        <source>起始角度</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束角度</source>
        <translation>End</translation>
    </message>
    <message>
        <source>间隔</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>创建文件</source>
        <translation>Create file</translation>
    </message>
    <message>
        <source>加速度输出</source>
        <translation>Accel. output</translation>
    </message>
    <message>
        <source>记录加速度</source>
        <translation>Record accel.</translation>
    </message>
    <message>
        <source>角度补偿</source>
        <translation>Compensate</translation>
    </message>
    <message>
        <source>关图 </source>
        <translation>Close chart</translation>
    </message>
    <message>
        <source>温度变化-40到80度,倾角变化小于&lt; 0.1 合格</source>
        <translation>Temperature -40 to 80 °C; pass if tilt change &lt; 0.1</translation>
    </message>
    <message>
        <source>选择串口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>温箱温度</source>
        <translation>Chamber</translation>
    </message>
    <message>
        <source>运行阶段</source>
        <translation>Segment</translation>
    </message>
    <message>
        <source>剩余时间</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>总时间</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>开始温度</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束温度</source>
        <translation>End</translation>
    </message>
    <message>
        <source>温度间隔</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>升温时间         恒温时间  </source>
        <translation>Ramp             Soak  </translation>
    </message>
    <message>
        <source>设置温箱</source>
        <translation>Set chamber</translation>
    </message>
    <message>
        <source>停止温度标定</source>
        <translation>Stop run</translation>
    </message>
    <message>
        <source>地址号             到</source>
        <translation>Addr.             to</translation>
    </message>
    <message>
        <source>开始温度标定</source>
        <translation>Start run</translation>
    </message>
    <message>
        <source>检查温度标定</source>
        <translation>Check run</translation>
    </message>
    <message>
        <source>零点温度补偿</source>
        <translation>Zero only</translation>
    </message>
    <message>
        <source>完整温度补偿</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>温度补偿</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>取消温度补偿</source>
        <translation>Cancel comp.</translation>
    </message>
    <message>
        <source>在任意平面上,正交检查&lt; 0.2合格</source>
        <translation>On any plane; pass if orthogonality check &lt; 0.2</translation>
    </message>
    <message>
        <source> 记录零面数据1</source>
        <translation> Record zero plane 1</translation>
    </message>
    <message>
        <source>正交补偿</source>
        <translation>Compensate</translation>
    </message>
    <message>
        <source>检查正交</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>取消正交补偿</source>
        <translation>Cancel comp.</translation>
    </message>
    <message>
        <source>取消零点标定</source>
        <translation>Cancel zero cal.</translation>
    </message>
    <message>
        <source>正交角度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>4-20mA标定</source>
        <translation>4-20mA calibration</translation>
    </message>
    <message>
        <source>输入X轴数据</source>
        <translation>X axis data</translation>
    </message>
    <message>
        <source>X轴4mA记录</source>
        <translation>X record 4mA</translation>
    </message>
    <message>
        <source>X轴20mA记录</source>
        <translation>X record 20mA</translation>
    </message>
    <message>
        <source>输入Y轴数据</source>
        <translation>Y axis data</translation>
    </message>
    <message>
        <source>Y轴4mA记录</source>
        <translation>Y record 4mA</translation>
    </message>
    <message>
        <source>Y轴20mA记录</source>
        <translation>Y record 20mA</translation>
    </message>
    <message>
        <source>X轴量程</source>
        <translation>X range</translation>
    </message>
    <message>
        <source>Y轴量程</source>
        <translation>Y range</translation>
    </message>
    <message>
        <source>写角度量程</source>
        <translation>Write ranges</translation>
    </message>
    <message>
        <source>工厂信息</source>
        <translation>Factory information</translation>
    </message>
    <message>
        <source>编工厂信息</source>
        <translation>Edit info</translation>
    </message>
    <message>
        <source>写工厂信息</source>
        <translation>Write info</translation>
    </message>
    <message>
        <source>读工厂信息</source>
        <translation>Read info</translation>
    </message>
    <message>
        <source>转动补偿</source>
        <translation>Rotation compensation</translation>
    </message>
    <message>
        <source>保存数据到</source>
        <translation>Save to</translation>
    </message>
    <message>
        <source>安装偏差角</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>天线俯仰记录</source>
        <translation>Record pitch</translation>
    </message>
    <message>
        <source>初次调整</source>
        <translation>First adjust</translation>
    </message>
    <message>
        <source>再次调整</source>
        <translation>Readjust</translation>
    </message>
    <message>
        <source>取消调整</source>
        <translation>Cancel adjust</translation>
    </message>
    <message>
        <source>单位: 分钟 (min)</source>
        <translation>Unit: minutes (min)</translation>
    </message>
</context>
<context>
    <name>PortWatchWords</name>
    <message>
        <source>%1已断开, 等待重新连接…</source>
        <translation>%1 disconnected, waiting for it to come back...</translation>
    </message>
    <message>
        <source>%1: %2, 继续等待重新连接…</source>
        <translation>%1: %2, still waiting for it to come back...</translation>
    </message>
    <message>
        <source>%1已重新连接</source>
        <translation>%1 reconnected</translation>
    </message>
    <message>
        <source>%1的适配器可能以另一个名字出现: %2, 没有自动打开; 如要使用, 请在&quot;串口设置&quot;中选择</source>
        <translation>The adapter of %1 may have come back under another name: %2; not opened automatically. To use it, choose it in &quot;Port settings&quot;</translation>
    </message>
    <message>
        <source>%1已改为其他设备, 不再等待重新连接</source>
        <translation>%1 now maps to another device; no longer waiting for it</translation>
    </message>
</context>
<context>
    <name>QtOperator</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>%1: 没有图形显示。请在桌面上启动,或用 ./scripts/demo.sh、xvfb-run -a %1 --demo,或设 QT_QPA_PLATFORM=offscreen。</source>
        <translation>%1: no graphical display. Start it on a desktop, or use ./scripts/demo.sh, xvfb-run -a %1 --demo, or set QT_QPA_PLATFORM=offscreen.</translation>
    </message>
    <message>
        <source>--port 的值 &apos;%1&apos; 无效: 应为 N=设备</source>
        <translation>Invalid --port value &apos;%1&apos;: must be N=DEVICE</translation>
    </message>
    <message>
        <source>模拟设备无法启动: %1</source>
        <translation>Simulated devices could not start: %1</translation>
    </message>
    <message>
        <source>无法保存图片 %1</source>
        <translation>Cannot save picture %1</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::ChamberPanel</name>
    <message>
        <source>温箱串口%1</source>
        <translation>Chamber port %1</translation>
    </message>
    <message>
        <source>串口已断开</source>
        <translation>Port disconnected</translation>
    </message>
    <message>
        <source>温箱串口已打开: %1</source>
        <translation>Chamber port open: %1</translation>
    </message>
    <message>
        <source>温箱 %1: %2</source>
        <translation>Chamber %1: %2</translation>
    </message>
    <message>
        <source>地址号必须在0到255之间!</source>
        <translation>Address must be between 0 and 255!</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::CommandPanel</name>
    <message>
        <source>波特率已改为 %1</source>
        <translation>Baud rate changed to %1</translation>
    </message>
    <message>
        <source>地址必须在0到255之间,没有写地址</source>
        <translation>Address must be between 0 and 255; address not written</translation>
    </message>
    <message>
        <source>地址%1的传感器改为地址%2</source>
        <translation>Sensor at address %1 changed to address %2</translation>
    </message>
    <message>
        <source>正在保存数据到: %1</source>
        <translation>Saving data to: %1</translation>
    </message>
    <message>
        <source>无法保存数据到: %1
%2</source>
        <translation>Cannot save data to: %1
%2</translation>
    </message>
    <message>
        <source>已停止保存数据: %1</source>
        <translation>Stopped saving data: %1</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::FigureWindow</name>
    <message>
        <source>没有可显示的图</source>
        <translation>No chart to show</translation>
    </message>
    <message>
        <source>计算失败：%1</source>
        <translation>Calculation failed: %1</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <extracomment>A figure of merit and its value.</extracomment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::Form2</name>
    <message>
        <source>温度补偿文件路径</source>
        <translation>Temperature compensation files</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::Form3</name>
    <message>
        <source>型  号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>产品编码</source>
        <translation>Product code</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>返修</source>
        <translation>Repair</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::LiveDisplay</name>
    <message>
        <source>记录已恢复写入: %1</source>
        <translation>Recording resumed: %1</translation>
    </message>
    <message>
        <source>记录没有写入: %1
%2</source>
        <translation>Record not written: %1
%2</translation>
    </message>
    <message>
        <source>(没有文件)</source>
        <translation>(no file)</translation>
    </message>
    <message>
        <source>数据校验正确</source>
        <translation>Checksum OK</translation>
    </message>
    <message>
        <source>数据校验错误</source>
        <translation>Checksum error</translation>
    </message>
    <message>
        <source>X角度%1</source>
        <translation>X angle %1</translation>
    </message>
    <message>
        <source>Y角度%1</source>
        <translation>Y angle %1</translation>
    </message>
    <message>
        <source>温度标定第%1轮采样</source>
        <translation>Temp. run, pass %1</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::MainWindow</name>
    <message>
        <source>KB417倾角输出软件(工厂版)</source>
        <translation>KB417 Tilt Output Software (factory edition)</translation>
    </message>
    <message>
        <source>VX-20倾角输出软件</source>
        <translation>VX-20 Tilt Output Software</translation>
    </message>
    <message>
        <source>温度标定进行中, 显示第%1轮采样 (地址%2)</source>
        <translation>Temperature run in progress, showing pass %1 (address %2)</translation>
    </message>
    <message>
        <source>地址框暂不生效: 命令仍发往地址%1,标定流程成功结束后地址框恢复生效</source>
        <translation>Address box not in effect: commands still go to address %1 until a calibration flow ends successfully</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>%1
版本 %2
数据文件夹: %3</source>
        <translation>%1
Version %2
Data folder: %3</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>标定记录无法打开</source>
        <translation>Calibration record cannot be opened</translation>
    </message>
    <message>
        <source>标定记录无法打开,本次不记录: %1</source>
        <translation>Calibration record cannot be opened, nothing is recorded this session: %1</translation>
    </message>
    <message>
        <source>标定记录写入失败</source>
        <translation>Calibration record write failed</translation>
    </message>
    <message>
        <source>%1条记录等待上传</source>
        <translation>%1 rows waiting for upload</translation>
    </message>
    <message>
        <source>记录已上传 (%1条)</source>
        <translation>Rows uploaded (%1)</translation>
    </message>
    <message>
        <source>第%1段恒温结束时的第%2次采样</source>
        <translation>sample %2 at the end of soak segment %1</translation>
    </message>
    <message>
        <source>等待温箱下一段</source>
        <translation>waiting for the next chamber segment</translation>
    </message>
    <message>
        <source>上次的温度标定没有结束(地址%1到%2,%3,记录文件%4)。是否继续?</source>
        <translation>The last temperature run did not finish (addresses %1 to %2, %3, record file %4). Continue it?</translation>
    </message>
    <message>
        <source>串口没有打开: 打开传感器和温箱的串口后温度标定才能继续</source>
        <translation>Ports not open: the temperature run continues once the sensor and chamber ports are open</translation>
    </message>
    <message>
        <source>无法创建工作文件夹 (数据文件夹: %1)</source>
        <translation>Cannot create the working folders (data folder: %1)</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::PortFrame</name>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>串口已断开</source>
        <translation>Port disconnected</translation>
    </message>
    <message>
        <source>串口不存在</source>
        <translation>No such port</translation>
    </message>
    <message>
        <source>串口被占用</source>
        <translation>Port in use</translation>
    </message>
    <message>
        <source>无权限打开串口(需加入dialout组)</source>
        <translation>No access (dialout)</translation>
    </message>
    <message>
        <source>串口打开失败</source>
        <translation>Port open failed</translation>
    </message>
    <message>
        <source>串口号无效</source>
        <translation>Invalid port number</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::PortPanel</name>
    <message>
        <source>串口%1</source>
        <translation>Port %1</translation>
    </message>
    <message>
        <source>已断开,等待重连…</source>
        <translation>Lost, waiting...</translation>
    </message>
    <message>
        <source>串口已打开: %1, %2</source>
        <translation>Port open: %1, %2</translation>
    </message>
    <message>
        <source>串口已关闭 (%1)</source>
        <translation>Port closed (%1)</translation>
    </message>
    <message>
        <source>串口已断开: %1</source>
        <translation>Port disconnected: %1</translation>
    </message>
    <message>
        <source>没有对应的设备</source>
        <translation>No device mapped</translation>
    </message>
    <message>
        <source>串口%1 = %2</source>
        <translation>Port %1 = %2</translation>
    </message>
</context>
</TS>
