<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>tiltlink::sim::ControlWindow</name>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>输出方式</source>
        <translation>Output mode</translation>
    </message>
    <message>
        <source>输出速度</source>
        <translation>Output speed</translation>
    </message>
    <message>
        <source>滤波</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>上电延时</source>
        <translation>Power-on delay</translation>
    </message>
    <message>
        <source>零点偏移</source>
        <translation>Zero offset</translation>
    </message>
    <message>
        <source>反向</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>标定标记</source>
        <translation>Cal. marks</translation>
    </message>
    <message>
        <source>工厂信息</source>
        <translation>Factory info</translation>
    </message>
    <message>
        <source>输出电流</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>帧计数</source>
        <translation>Frame counts</translation>
    </message>
    <message>
        <source>数据值</source>
        <translation>data</translation>
    </message>
    <message>
        <source>跟随角度</source>
        <translation>angle</translation>
    </message>
    <message>
        <source>精度</source>
        <translation>precision</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>temperature</translation>
    </message>
    <message>
        <source>正交</source>
        <translation>orthogonal</translation>
    </message>
    <message>
        <source>零点</source>
        <translation>zero</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>连续输出</source>
        <translation>continuous</translation>
    </message>
    <message>
        <source>单次输出</source>
        <translation>on request</translation>
    </message>
    <message>
        <source>速度%1 (%2 次/秒)</source>
        <translation>Speed %1 (%2/s)</translation>
    </message>
    <message>
        <source>滤波%1</source>
        <translation>Filter %1</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>（启动中）</source>
        <translation> (starting)</translation>
    </message>
    <message>
        <source>反向</source>
        <comment>axis direction</comment>
        <translation>reversed</translation>
    </message>
    <message>
        <source>正常</source>
        <comment>axis direction</comment>
        <translation>normal</translation>
    </message>
    <message>
        <source>X 数据 %1 (4mA %2, 20mA %3)
Y 数据 %4 (4mA %5, 20mA %6)  量程 %7</source>
        <translation>X data %1 (4mA %2, 20mA %3)
Y data %4 (4mA %5, 20mA %6)  range %7</translation>
    </message>
    <message>
        <source>发送 %1  接收 %2  跳过 %3</source>
        <translation>Sent %1  received %2  skipped %3</translation>
    </message>
    <message>
        <source>自由倾斜</source>
        <translation>Free tilt</translation>
    </message>
    <message>
        <source>转台</source>
        <translation>Rotary table</translation>
    </message>
    <message>
        <source>零面</source>
        <translation>Zero plane</translation>
    </message>
    <message>
        <source>侧面</source>
        <translation>Side face</translation>
    </message>
    <message>
        <source>斜面</source>
        <translation>Slope</translation>
    </message>
    <message>
        <source>模拟传感器</source>
        <translation>Simulated sensors</translation>
    </message>
    <message>
        <source>传感器</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>真实姿态与温度</source>
        <translation>True pose and temperature</translation>
    </message>
    <message>
        <source>摆放方式</source>
        <translation>Placement</translation>
    </message>
    <message>
        <source>转 180°（绕平面法线）</source>
        <translation>Turned 180° (about the plane&apos;s normal)</translation>
    </message>
    <message>
        <source>调头 180°（左侧面着地，端对端）</source>
        <translation>Reversed 180° (left face down, end to end)</translation>
    </message>
    <message>
        <source>理想读数</source>
        <translation>Ideal reading</translation>
    </message>
    <message>
        <source>无误差的传感器在此姿态下的 X、Y 读数</source>
        <translation>X and Y readings of an error-free sensor in this pose</translation>
    </message>
    <message>
        <source>环境温度 (°C)</source>
        <translation>Ambient (°C)</translation>
    </message>
    <message>
        <source>传感器状态</source>
        <translation>Sensor state</translation>
    </message>
    <message>
        <source>重新上电</source>
        <translation>Power cycle</translation>
    </message>
    <message>
        <source>拔出串口线</source>
        <translation>Unplug cable</translation>
    </message>
    <message>
        <source>X 倾角 (°)</source>
        <translation>X tilt (°)</translation>
    </message>
    <message>
        <source>Y 倾角 (°)</source>
        <translation>Y tilt (°)</translation>
    </message>
    <message>
        <source>X 轴</source>
        <translation>X axis</translation>
    </message>
    <message>
        <source>Y 轴</source>
        <translation>Y axis</translation>
    </message>
    <message>
        <source>X 轴：转台绕传感器 Y 轴转动，X 读数随转台角度</source>
        <translation>X axis: the table turns about the sensor&apos;s Y axis; the X reading follows the table angle</translation>
    </message>
    <message>
        <source>转台轴</source>
        <translation>Table axis</translation>
    </message>
    <message>
        <source>间隔 (°)</source>
        <translation>Step (°)</translation>
    </message>
    <message>
        <source>转台角度 (°)</source>
        <translation>Table angle (°)</translation>
    </message>
    <message>
        <source>平面倾角 (°)</source>
        <translation>Plane tilt (°)</translation>
    </message>
    <message>
        <source>斜面倾角 (°)</source>
        <translation>Slope angle (°)</translation>
    </message>
    <message>
        <source>朝向 (°)</source>
        <translation>Heading (°)</translation>
    </message>
    <message>
        <source>传感器 %1（地址 %2）</source>
        <translation>Sensor %1 (address %2)</translation>
    </message>
    <message>
        <source>设备: 未启动</source>
        <translation>Device: not started</translation>
    </message>
    <message>
        <source>设备: %1  线路 %2 波特</source>
        <translation>Device: %1  line %2 baud</translation>
    </message>
    <message>
        <source>设备: 已拔出</source>
        <translation>Device: unplugged</translation>
    </message>
    <message>
        <source>插回串口线</source>
        <translation>Plug cable in</translation>
    </message>
    <message>
        <source>传感器在温箱中,温度跟随温箱</source>
        <translation>The sensor is in the chamber; its temperature follows the chamber</translation>
    </message>
    <message>
        <source>加速度</source>
        <translation>Accel</translation>
    </message>
</context>
</TS>
