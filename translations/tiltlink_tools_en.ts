<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BusScan</name>
    <message>
        <source>加速度</source>
        <translation>Accel</translation>
    </message>
    <message>
        <source>乱码</source>
        <translation>Garbled</translation>
    </message>
    <message>
        <source>无应答</source>
        <translation>No reply</translation>
    </message>
    <message>
        <source>收到地址%1的数据</source>
        <translation>Data from address %1</translation>
    </message>
    <message>
        <source>校验和错误</source>
        <translation>Checksum error</translation>
    </message>
    <message>
        <source>乱码(%1字节)</source>
        <translation>Garbled (%1 bytes)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>等%1个</source>
        <translation> and more (%1 in all)</translation>
    </message>
    <message>
        <source>扫描后: %1波特率, 读数%2</source>
        <translation>After the scan: %1 baud, reading %2</translation>
    </message>
    <message>
        <source>; 没有找到传感器</source>
        <translation>; no sensor found</translation>
    </message>
    <message>
        <source>; 传感器停在单次输出</source>
        <translation>; sensors left in single output</translation>
    </message>
    <message>
        <source>(原连续: %1号)</source>
        <translation> (were continuous: %1)</translation>
    </message>
    <message>
        <source>, 填地址按&quot;连续输出&quot;恢复</source>
        <translation>, enter the address and press &quot;Continuous&quot; to resume</translation>
    </message>
</context>
<context>
    <name>BusScanWindow</name>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>地址冲突: 两个传感器同时应答</source>
        <translation>Address conflict: two sensors answered</translation>
    </message>
    <message>
        <source>地址冲突: 另一波特率也有此地址</source>
        <translation>Address conflict: also found at another rate</translation>
    </message>
    <message>
        <source>波特率不符(扫描前为%1)</source>
        <translation>Rate differs (was %1 before the scan)</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>当前地址</source>
        <translation>Current address</translation>
    </message>
    <message>
        <source>原为连续输出,已改为单次输出</source>
        <translation>Was continuous, set to single output</translation>
    </message>
    <message>
        <source>%1次应答有乱码</source>
        <translation>%1 replies garbled</translation>
    </message>
</context>
<context>
    <name>Certificate</name>
    <message>
        <source>标定前</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>标定后</source>
        <translation>After</translation>
    </message>
    <message>
        <source>%1号地址倾角今天没有做过标定,没有生成证书</source>
        <translation>The sensor at address %1 has not been calibrated today; no certificate made</translation>
    </message>
    <message>
        <source>%1号地址倾角%2没有做过标定,没有生成证书</source>
        <translation>The sensor at address %1 was not calibrated on %2; no certificate made</translation>
    </message>
    <message>
        <source>有效期未填写</source>
        <translation>Due date not entered</translation>
    </message>
    <message>
        <source>已过校准有效期</source>
        <translation>Calibration overdue</translation>
    </message>
    <message>
        <source>有效</source>
        <translation>Valid</translation>
    </message>
    <message>
        <source>(文件无法读取)</source>
        <translation>(file unreadable)</translation>
    </message>
    <message>
        <source>标定 %1</source>
        <translation>Calibration %1</translation>
    </message>
    <message>
        <source>下载 %1</source>
        <translation>Download %1</translation>
    </message>
    <message>
        <source>温箱运行 %1</source>
        <translation>Chamber run %1</translation>
    </message>
    <message>
        <source>精度标定</source>
        <translation>Precision calibration</translation>
    </message>
    <message>
        <source>正交标定</source>
        <translation>Orthogonal calibration</translation>
    </message>
    <message>
        <source>温度补偿</source>
        <translation>Temperature compensation</translation>
    </message>
    <message>
        <source>温度补偿(零点)</source>
        <translation>Temperature compensation (zero)</translation>
    </message>
    <message>
        <source>最大偏差(度)</source>
        <translation>Largest deviation (deg)</translation>
    </message>
    <message>
        <source>最小偏差(度)</source>
        <translation>Smallest deviation (deg)</translation>
    </message>
    <message>
        <source>偏差范围(度)</source>
        <translation>Deviation spread (deg)</translation>
    </message>
    <message>
        <source>最大角度误差(度)</source>
        <translation>Largest angle error (deg)</translation>
    </message>
    <message>
        <source>角度误差均方根(度)</source>
        <translation>RMS angle error (deg)</translation>
    </message>
    <message>
        <source>参考温度(摄氏度)</source>
        <translation>Reference temperature (°C)</translation>
    </message>
    <message>
        <source>最大角度变化(度)</source>
        <translation>Largest angle change (deg)</translation>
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
        <source>补偿后最大角度误差</source>
        <translation>Largest angle error after</translation>
    </message>
    <message>
        <source>补偿后合成倾角偏差范围</source>
        <translation>Combined tilt spread after</translation>
    </message>
    <message>
        <source>补偿后最大角度变化</source>
        <translation>Largest angle change after</translation>
    </message>
    <message>
        <source>判定规则: 测量结果小于限值为合格，不考虑测量不确定度（简单接受）</source>
        <translation>Decision rule: a result below the limit passes; measurement uncertainty is not taken into account (simple acceptance)</translation>
    </message>
    <message>
        <source>(未读出)</source>
        <translation>(not read)</translation>
    </message>
    <message>
        <source>—— 证书结束 ——</source>
        <translation>—— End of certificate ——</translation>
    </message>
    <message>
        <source>倾角传感器标定证书</source>
        <translation>Tilt Sensor Calibration Certificate</translation>
    </message>
    <message>
        <source>证书编号: %1</source>
        <translation>Certificate no.: %1</translation>
    </message>
    <message>
        <source>    地址 %1    第 %2 页 共 %3 页</source>
        <translation>    Address %1    Page %2 of %3</translation>
    </message>
    <message>
        <source>产品编码 %1</source>
        <translation>Product code %1</translation>
    </message>
    <message>
        <source>一、被校对象</source>
        <translation>1. Item calibrated</translation>
    </message>
    <message>
        <source>产品编码: %1</source>
        <translation>Product code: %1</translation>
    </message>
    <message>
        <source>型号: %1</source>
        <translation>Model: %1</translation>
    </message>
    <message>
        <source>地址: %1    日期: %2    工位: %3</source>
        <translation>Address: %1    Date: %2    Station: %3</translation>
    </message>
    <message>
        <source>操作员: %1        批准人: ________________</source>
        <translation>Operator: %1        Approved by: ________________</translation>
    </message>
    <message>
        <source>二、环境条件</source>
        <translation>2. Environment</translation>
    </message>
    <message>
        <source>室温: %1 ℃</source>
        <translation>Room temperature: %1 °C</translation>
    </message>
    <message>
        <source>  (站点设置中未填写)</source>
        <translation>  (not entered in the station settings)</translation>
    </message>
    <message>
        <source>%1 (%2): 温箱程序 %3    达到温度 %4</source>
        <translation>%1 (%2): chamber programme %3    temperatures reached %4</translation>
    </message>
    <message>
        <source>三、参考设备</source>
        <translation>3. Reference equipment</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>Equipment</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Serial no.</translation>
    </message>
    <message>
        <source>校准有效期至</source>
        <translation>Calibration due</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>注意: 有参考设备在本证书日期已过校准有效期,本证书的结果需复核。</source>
        <translation>Note: reference equipment was past its calibration due date on this certificate&apos;s date; the results need review.</translation>
    </message>
    <message>
        <source>四、标定结果</source>
        <translation>4. Calibration results</translation>
    </message>
    <message>
        <source>s_res 为拟合残差的标准差, 0.01° 为读数分辨力。测量结果修约到 U 的末位。</source>
        <translation>s_res is the standard deviation of the fit residuals, 0.01° the reading resolution. Results are rounded to the last digit of U.</translation>
    </message>
    <message>
        <source>    判定: %1    (判定依据: %2, 本次 %3°)</source>
        <translation>    Verdict: %1    (rule: %2, this time %3°)</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>调整前</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>调整后</source>
        <translation>After</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>    不确定度: — (计算没有给出残差)</source>
        <translation>    Uncertainty: — (the calculation gave no residuals)</translation>
    </message>
    <message>
        <source>    下载数据块(HEX): %1</source>
        <translation>    Block downloaded (HEX): %1</translation>
    </message>
    <message>
        <source>    记录文件: —    SHA-256: —</source>
        <translation>    Record file: —    SHA-256: —</translation>
    </message>
    <message>
        <source>    记录文件: %1    SHA-256: %2</source>
        <translation>    Record file: %1    SHA-256: %2</translation>
    </message>
    <message>
        <source>    数据库记录: %1</source>
        <translation>    Station record rows: %1</translation>
    </message>
    <message>
        <source>本次没有下载过标定系数。</source>
        <translation>No calibration coefficients were downloaded.</translation>
    </message>
    <message>
        <source>倾角传感器标定证书 %1</source>
        <translation>Tilt Sensor Calibration Certificate %1</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot create folder %1</translation>
    </message>
    <message>
        <source>无法写入 %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>无法写入 %1</source>
        <translation>Cannot write %1</translation>
    </message>
    <message>
        <source>U 为扩展不确定度(k=2): u = √(s_res² + (0.01°/√12)²), U = 2u, 取两位有效数字;</source>
        <translation>U is the expanded uncertainty (k=2): u = √(s_res² + (0.01°/√12)²), U = 2u, two significant digits;</translation>
    </message>
    <message>
        <source>    系数 %1</source>
        <translation>    Coefficients %1</translation>
    </message>
</context>
<context>
    <name>CertificateJob</name>
    <message>
        <source>正在从%1号地址读产品编码…</source>
        <translation>Reading the product code from address %1…</translation>
    </message>
    <message>
        <source>传感器里没有产品编码</source>
        <translation>The sensor holds no product code</translation>
    </message>
    <message>
        <source>。%1号地址传感器停在单次输出,按&quot;连续输出&quot;恢复显示</source>
        <translation>. The sensor at address %1 is left in single output; press &quot;Continuous&quot; to resume</translation>
    </message>
    <message>
        <source>证书没有保存: %1</source>
        <translation>Certificate not saved: %1</translation>
    </message>
    <message>
        <source>证书已保存: %1</source>
        <translation>Certificate saved: %1</translation>
    </message>
    <message>
        <source>证书已保存,产品编码未读出(%1): %2</source>
        <translation>Certificate saved, product code not read (%1): %2</translation>
    </message>
</context>
<context>
    <name>CertificateNumber</name>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot create folder %1</translation>
    </message>
    <message>
        <source>证书编号文件被占用: %1</source>
        <translation>Certificate number file in use: %1</translation>
    </message>
    <message>
        <source>无法读取证书编号文件 %1: %2</source>
        <translation>Cannot read certificate number file %1: %2</translation>
    </message>
    <message>
        <source>证书编号文件 %1 内容不是编号,为免编号重复,没有生成证书</source>
        <translation>Certificate number file %1 does not hold a number; no certificate made, to avoid a repeated number</translation>
    </message>
    <message>
        <source>无法写入证书编号文件 %1: %2</source>
        <translation>Cannot write certificate number file %1: %2</translation>
    </message>
</context>
<context>
    <name>ChamberDecode</name>
    <message>
        <source>温箱请求 缺少起始符 &quot;%1&quot;</source>
        <translation>Chamber request, no start character &quot;%1&quot;</translation>
    </message>
    <message>
        <source>无和校验</source>
        <translation>no checksum</translation>
    </message>
    <message>
        <source>和校验%1正确</source>
        <translation>checksum %1 OK</translation>
    </message>
    <message>
        <source>和校验错误(应为%1)</source>
        <translation>checksum wrong (should be %1)</translation>
    </message>
    <message>
        <source>温箱请求 无法解析 &quot;%1&quot;</source>
        <translation>Chamber request, cannot parse &quot;%1&quot;</translation>
    </message>
    <message>
        <source>温箱请求 站%1 读%2个寄存器 %3 %4</source>
        <translation>Chamber request station %1 read %2 registers %3 %4</translation>
    </message>
    <message>
        <source>温箱请求 站%1 写%2个寄存器 %3 %4</source>
        <translation>Chamber request station %1 write %2 registers %3 %4</translation>
    </message>
    <message>
        <source>不完整的温箱请求 %1字节(没有回车换行)</source>
        <translation>Incomplete chamber request, %1 bytes (no CR LF)</translation>
    </message>
    <message>
        <source>温箱回复 缺少起始符 &quot;%1&quot;</source>
        <translation>Chamber reply, no start character &quot;%1&quot;</translation>
    </message>
    <message>
        <source>读</source>
        <translation>read</translation>
    </message>
    <message>
        <source>写</source>
        <translation>write</translation>
    </message>
    <message>
        <source>温箱回复 %1 拒绝 错误码%2 %3</source>
        <translation>Chamber reply %1 refused, error code %2 %3</translation>
    </message>
    <message>
        <source>温箱回复 无法解析 &quot;%1&quot; %2</source>
        <translation>Chamber reply, cannot parse &quot;%1&quot; %2</translation>
    </message>
    <message>
        <source>%1(无效)</source>
        <translation>%1 (invalid)</translation>
    </message>
    <message>
        <source>温箱回复 %1 成功%2%3 %4</source>
        <translation>Chamber reply %1 OK%2%3 %4</translation>
    </message>
    <message>
        <source>不完整的温箱回复 %1字节(没有回车换行)</source>
        <translation>Incomplete chamber reply, %1 bytes (no CR LF)</translation>
    </message>
</context>
<context>
    <name>FigureTexts</name>
    <message>
        <source>补偿前</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>补偿后</source>
        <translation>After</translation>
    </message>
    <message>
        <source>X 轴角度误差</source>
        <translation>X angle error</translation>
    </message>
    <message>
        <source>Y 轴角度误差</source>
        <translation>Y angle error</translation>
    </message>
    <message>
        <source>位置 (°)</source>
        <translation>Position (°)</translation>
    </message>
    <message>
        <source>X 角度误差 (°)</source>
        <translation>X angle error (°)</translation>
    </message>
    <message>
        <source>Y 角度误差 (°)</source>
        <translation>Y angle error (°)</translation>
    </message>
    <message>
        <source>补偿前最大误差 (°)</source>
        <translation>Largest error before (°)</translation>
    </message>
    <message>
        <source>补偿后最大误差 (°)</source>
        <translation>Largest error after (°)</translation>
    </message>
    <message>
        <source>补偿后均方根误差 (°)</source>
        <translation>RMS error after (°)</translation>
    </message>
    <message>
        <source>参考温度 (℃)</source>
        <translation>Reference temperature (°C)</translation>
    </message>
    <message>
        <source>各记录合成倾角（相对本坡均值）</source>
        <translation>Combined tilt per record (from the slope&apos;s mean)</translation>
    </message>
    <message>
        <source>记录号</source>
        <translation>Record no.</translation>
    </message>
    <message>
        <source>合成倾角偏差 (°)</source>
        <translation>Combined tilt deviation (°)</translation>
    </message>
    <message>
        <source>补偿前最大值 (°)</source>
        <translation>Largest before (°)</translation>
    </message>
    <message>
        <source>补偿前最小值 (°)</source>
        <translation>Smallest before (°)</translation>
    </message>
    <message>
        <source>补偿后最大值 (°)</source>
        <translation>Largest after (°)</translation>
    </message>
    <message>
        <source>补偿后最小值 (°)</source>
        <translation>Smallest after (°)</translation>
    </message>
    <message>
        <source>补偿前范围 (°)</source>
        <translation>Spread before (°)</translation>
    </message>
    <message>
        <source>补偿后范围 (°)</source>
        <translation>Spread after (°)</translation>
    </message>
    <message>
        <source>角度随温度的变化</source>
        <translation>Angle change with temperature</translation>
    </message>
    <message>
        <source>传感器温度 (℃)</source>
        <translation>Sensor temperature (°C)</translation>
    </message>
    <message>
        <source>相对参考温度的角度变化 (°)</source>
        <translation>Change from reference temperature (°)</translation>
    </message>
    <message>
        <source>零点 X轴</source>
        <translation>Zero X</translation>
    </message>
    <message>
        <source>零点 Y轴</source>
        <translation>Zero Y</translation>
    </message>
    <message>
        <source>X轴+30°面</source>
        <translation>X +30° face</translation>
    </message>
    <message>
        <source>X轴-30°面</source>
        <translation>X -30° face</translation>
    </message>
    <message>
        <source>Y轴+30°面</source>
        <translation>Y +30° face</translation>
    </message>
    <message>
        <source>Y轴-30°面</source>
        <translation>Y -30° face</translation>
    </message>
</context>
<context>
    <name>FrameDecode</name>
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
        <translation>Filter off</translation>
    </message>
    <message>
        <source>上电延时1秒</source>
        <translation>Power-on delay 1 s</translation>
    </message>
    <message>
        <source>上电延时3秒</source>
        <translation>Power-on delay 3 s</translation>
    </message>
    <message>
        <source>上电延时5秒</source>
        <translation>Power-on delay 5 s</translation>
    </message>
    <message>
        <source>取消上电延时</source>
        <translation>Power-on delay off</translation>
    </message>
    <message>
        <source>单次输出</source>
        <translation>Single output</translation>
    </message>
    <message>
        <source>连续输出</source>
        <translation>Continuous output</translation>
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
        <translation>Zero X angle</translation>
    </message>
    <message>
        <source>Y角度置零</source>
        <translation>Zero Y angle</translation>
    </message>
    <message>
        <source>恢复工厂零点</source>
        <translation>Restore factory zero</translation>
    </message>
    <message>
        <source>设置X反向</source>
        <translation>X reverse on</translation>
    </message>
    <message>
        <source>设置Y反向</source>
        <translation>Y reverse on</translation>
    </message>
    <message>
        <source>取消X反向</source>
        <translation>X reverse off</translation>
    </message>
    <message>
        <source>取消Y反向</source>
        <translation>Y reverse off</translation>
    </message>
    <message>
        <source>ASCII输出</source>
        <translation>ASCII output</translation>
    </message>
    <message>
        <source>HEX输出</source>
        <translation>HEX output</translation>
    </message>
    <message>
        <source>加速度输出</source>
        <translation>Accel output</translation>
    </message>
    <message>
        <source>波特率38400</source>
        <translation>Baud 38400</translation>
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
        <source>写地址</source>
        <translation>Write address</translation>
    </message>
    <message>
        <source>读状态</source>
        <translation>Read status</translation>
    </message>
    <message>
        <source>取消零点标定</source>
        <translation>Cancel zero calibration</translation>
    </message>
    <message>
        <source>取消正交补偿</source>
        <translation>Cancel orthogonal comp.</translation>
    </message>
    <message>
        <source>取消温度补偿</source>
        <translation>Cancel temperature comp.</translation>
    </message>
    <message>
        <source>读数值</source>
        <translation>Read values</translation>
    </message>
    <message>
        <source>写精度系数</source>
        <translation>Write precision coeffs</translation>
    </message>
    <message>
        <source>写正交系数</source>
        <translation>Write orthogonal coeffs</translation>
    </message>
    <message>
        <source>写温度系数</source>
        <translation>Write temperature coeffs</translation>
    </message>
    <message>
        <source>读出厂信息</source>
        <translation>Read factory info</translation>
    </message>
    <message>
        <source>写出厂信息</source>
        <translation>Write factory info</translation>
    </message>
    <message>
        <source>4-20mA X数据</source>
        <translation>4-20mA X data</translation>
    </message>
    <message>
        <source>4-20mA X 4mA点</source>
        <translation>4-20mA X 4mA point</translation>
    </message>
    <message>
        <source>4-20mA X 20mA点</source>
        <translation>4-20mA X 20mA point</translation>
    </message>
    <message>
        <source>4-20mA Y数据</source>
        <translation>4-20mA Y data</translation>
    </message>
    <message>
        <source>4-20mA Y 4mA点</source>
        <translation>4-20mA Y 4mA point</translation>
    </message>
    <message>
        <source>4-20mA Y 20mA点</source>
        <translation>4-20mA Y 20mA point</translation>
    </message>
    <message>
        <source>4-20mA量程</source>
        <translation>4-20mA range</translation>
    </message>
    <message>
        <source>天线调整</source>
        <translation>Antenna adjustment</translation>
    </message>
    <message>
        <source>取消天线调整</source>
        <translation>Cancel antenna adjustment</translation>
    </message>
    <message>
        <source>使能波特率</source>
        <translation>Enable baud</translation>
    </message>
    <message>
        <source>使能输出方式</source>
        <translation>Enable output mode</translation>
    </message>
    <message>
        <source>使能写地址</source>
        <translation>Enable write address</translation>
    </message>
    <message>
        <source>使能设置X反向</source>
        <translation>Enable X reverse on</translation>
    </message>
    <message>
        <source>使能设置Y反向</source>
        <translation>Enable Y reverse on</translation>
    </message>
    <message>
        <source>使能取消X反向</source>
        <translation>Enable X reverse off</translation>
    </message>
    <message>
        <source>使能取消Y反向</source>
        <translation>Enable Y reverse off</translation>
    </message>
    <message>
        <source>使能精度标定</source>
        <translation>Enable precision cal.</translation>
    </message>
    <message>
        <source>使能温度补偿</source>
        <translation>Enable temperature comp.</translation>
    </message>
    <message>
        <source>使能正交补偿</source>
        <translation>Enable orthogonal comp.</translation>
    </message>
    <message>
        <source>使能出厂信息</source>
        <translation>Enable factory info</translation>
    </message>
    <message>
        <source>使能4-20mA</source>
        <translation>Enable 4-20mA</translation>
    </message>
    <message>
        <source>使能天线调整</source>
        <translation>Enable antenna adjustment</translation>
    </message>
    <message>
        <source>未知代码</source>
        <translation>Unknown code</translation>
    </message>
    <message>
        <source>和校验正确</source>
        <translation>checksum OK</translation>
    </message>
    <message>
        <source>和校验错误(应为%1 %2)</source>
        <translation>checksum wrong (should be %1 %2)</translation>
    </message>
    <message>
        <source>HEX数据 地址%1 X=%2° Y=%3° 温度%4℃ %5</source>
        <translation>HEX data address %1 X=%2° Y=%3° temp. %4°C %5</translation>
    </message>
    <message>
        <source>未识别的%1字节</source>
        <translation>%1 unrecognised bytes</translation>
    </message>
    <message>
        <source>不完整的帧(长度字节%1,只有%2字节)</source>
        <translation>Incomplete frame (length byte %1, only %2 bytes)</translation>
    </message>
    <message>
        <source>命令 地址%1 %2 %3</source>
        <translation>Command address %1 %2 %3</translation>
    </message>
    <message>
        <source>地址帧 新地址%1 %2</source>
        <translation>Address frame new address %1 %2</translation>
    </message>
    <message>
        <source> 两处新地址不同(%1/%2)</source>
        <translation> the two new addresses differ (%1/%2)</translation>
    </message>
    <message>
        <source>数据块 地址%1 %2 共%3字节 数据%4字节</source>
        <translation>Data block address %1 %2, %3 bytes, %4 data bytes</translation>
    </message>
    <message>
        <source>(%1个值)</source>
        <translation> (%1 values)</translation>
    </message>
    <message>
        <source> 内容&quot;%1&quot;</source>
        <translation> content &quot;%1&quot;</translation>
    </message>
    <message>
        <source> 保护码正确</source>
        <translation> guard OK</translation>
    </message>
    <message>
        <source> 保护码错误</source>
        <translation> guard wrong</translation>
    </message>
    <message>
        <source> 和校验%1 %2正确</source>
        <translation> checksum %1 %2 OK</translation>
    </message>
    <message>
        <source> 和校验错误(应为%1 %2)</source>
        <translation> checksum wrong (should be %1 %2)</translation>
    </message>
    <message>
        <source> 异或%1正确</source>
        <translation> XOR %1 OK</translation>
    </message>
    <message>
        <source> 异或错误(应为%1)</source>
        <translation> XOR wrong (should be %1)</translation>
    </message>
    <message>
        <source>未知帧 长度字节%1 共%2字节</source>
        <translation>Unknown frame, length byte %1, %2 bytes</translation>
    </message>
    <message>
        <source>命令对 地址%1 %2 → %3 %4</source>
        <translation>Command pair address %1 %2 → %3 %4</translation>
    </message>
    <message>
        <source>空</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>精度标定</source>
        <translation>Precision calibration</translation>
    </message>
    <message>
        <source>温度补偿</source>
        <translation>Temperature compensation</translation>
    </message>
    <message>
        <source>正交补偿</source>
        <translation>Orthogonal comp.</translation>
    </message>
    <message>
        <source>零点标定</source>
        <translation>Zero calibration</translation>
    </message>
    <message>
        <source>%1有</source>
        <translation>%1 yes</translation>
    </message>
    <message>
        <source>%1无</source>
        <translation>%1 no</translation>
    </message>
    <message>
        <source>%1异常值%2</source>
        <translation>%1 odd value %2</translation>
    </message>
    <message>
        <source>状态回复 %1</source>
        <translation>Status reply %1</translation>
    </message>
    <message>
        <source>不完整的帧(应为%1字节,只有%2字节)</source>
        <translation>Incomplete frame (should be %1 bytes, only %2)</translation>
    </message>
    <message>
        <source>数值回复 地址%1 值1=%2 值2=%3 %4</source>
        <translation>Values reply address %1 value1=%2 value2=%3 %4</translation>
    </message>
    <message>
        <source>数据帧 地址%1 代码%2 共%3字节 %4</source>
        <translation>Data frame address %1 code %2, %3 bytes %4</translation>
    </message>
    <message>
        <source>出厂信息 &quot;%1&quot;</source>
        <translation>Factory info &quot;%1&quot;</translation>
    </message>
    <message>
        <source>文本 &quot;%1&quot;</source>
        <translation>Text &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>PortSettings</name>
    <message>
        <source>%1 (串口%2)</source>
        <translation>%1 (COM%2)</translation>
    </message>
</context>
<context>
    <name>RecordLookup</name>
    <message>
        <source>这一类记录没有结果图</source>
        <translation>Rows of this kind have no result chart</translation>
    </message>
    <message>
        <source>这一行没有记下精度标定的起点、终点和间隔,不能重新计算</source>
        <translation>This row does not hold the precision calibration&apos;s start, end and step; cannot recalculate</translation>
    </message>
    <message>
        <source>精度标定结果</source>
        <translation>Precision calibration result</translation>
    </message>
    <message>
        <source>正交标定结果</source>
        <translation>Orthogonal calibration result</translation>
    </message>
    <message>
        <source>温度补偿的计算要五个记录文件和当时从传感器读出的数值,这一行只记下第一个文件,不能重新计算</source>
        <translation>Temperature compensation needs five record files and the values read from the sensor at the time; this row holds only the first file, cannot recalculate</translation>
    </message>
</context>
<context>
    <name>RecordsWindow</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>产品编码</source>
        <translation>Product code</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>工位</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>记录文件</source>
        <translation>Record file</translation>
    </message>
    <message>
        <source>精度标定</source>
        <translation>Precision calibration</translation>
    </message>
    <message>
        <source>正交标定</source>
        <translation>Orthogonal calibration</translation>
    </message>
    <message>
        <source>温度补偿</source>
        <translation>Temperature compensation</translation>
    </message>
    <message>
        <source>4-20mA标定</source>
        <translation>4-20mA calibration</translation>
    </message>
    <message>
        <source>天线调整</source>
        <translation>Antenna adjustment</translation>
    </message>
    <message>
        <source>系数下载</source>
        <translation>Coefficient download</translation>
    </message>
    <message>
        <source>写工厂信息</source>
        <translation>Write factory info</translation>
    </message>
    <message>
        <source>读工厂信息</source>
        <translation>Read factory info</translation>
    </message>
    <message>
        <source>证书</source>
        <translation>Certificate</translation>
    </message>
    <message>
        <source>温度标定运行</source>
        <translation>Temperature run</translation>
    </message>
    <message>
        <source>查找了 %1</source>
        <translation>Searched %1</translation>
    </message>
</context>
<context>
    <name>SaveName</name>
    <message>
        <source>%1 已存在,要替换它吗?</source>
        <translation>%1 already exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>StationSettings</name>
    <message>
        <source>转台</source>
        <translation>Turntable</translation>
    </message>
    <message>
        <source>温箱</source>
        <translation>Chamber</translation>
    </message>
    <message>
        <source>电流表(4-20 mA)</source>
        <translation>Ammeter (4-20 mA)</translation>
    </message>
</context>
<context>
    <name>TrendWindow</name>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1分钟</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1小时</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1  X %2°  Y %3°  温度 %4℃</source>
        <translation>%1  X %2°  Y %3°  Temp. %4°C</translation>
    </message>
</context>
<context>
    <name>tiltlink::BusScan</name>
    <message>
        <source>扫描正在进行</source>
        <translation>A scan is running</translation>
    </message>
    <message>
        <source>串口未打开,请先打开串口!</source>
        <translation>The port is not open. Open the port first!</translation>
    </message>
    <message>
        <source>没有选择波特率</source>
        <translation>No rate chosen</translation>
    </message>
    <message>
        <source>扫描已停止</source>
        <translation>Scan stopped</translation>
    </message>
    <message>
        <source>串口已断开,扫描停止</source>
        <translation>Port lost, scan stopped</translation>
    </message>
    <message>
        <source>传感器不能设为%1波特率</source>
        <translation>The sensor cannot be set to %1 baud</translation>
    </message>
    <message>
        <source>%1号地址有两个传感器应答,改波特率会同时改两个。是否继续?</source>
        <translation>Two sensors answer at address %1; changing the rate changes both. Continue?</translation>
    </message>
    <message>
        <source>%1号地址传感器已改为%2波特率</source>
        <translation>Sensor at address %1 set to %2 baud</translation>
    </message>
    <message>
        <source>%1号地址传感器改波特率后在%2波特率没有正确应答</source>
        <translation>Sensor at address %1 did not answer correctly at %2 baud after the change</translation>
    </message>
    <message>
        <source>%1号地址没有改变</source>
        <translation>Address %1 unchanged</translation>
    </message>
    <message>
        <source>%1号地址有两个传感器应答,写地址会同时改两个。是否继续?</source>
        <translation>Two sensors answer at address %1; writing the address changes both. Continue?</translation>
    </message>
    <message>
        <source>%1号地址已有传感器应答,写入后两个传感器同地址。是否继续?</source>
        <translation>A sensor already answers at address %1; after writing, two sensors share it. Continue?</translation>
    </message>
    <message>
        <source>%1号地址传感器已改为地址%2</source>
        <translation>Sensor at address %1 set to address %2</translation>
    </message>
    <message>
        <source>%1号地址仍有传感器应答,写地址没有生效</source>
        <translation>A sensor still answers at address %1; the address was not written</translation>
    </message>
    <message>
        <source>%1号地址传感器写地址后在地址%2没有正确应答</source>
        <translation>Sensor at address %1 did not answer correctly at address %2 after the write</translation>
    </message>
</context>
<context>
    <name>tiltlink::RecordsWindow</name>
    <message>
        <source>标定记录</source>
        <translation>Station Record</translation>
    </message>
    <message>
        <source>日期从</source>
        <translation>Date from</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>导出CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>打开结果</source>
        <translation>Open result</translation>
    </message>
    <message>
        <source>打开证书</source>
        <translation>Open certificate</translation>
    </message>
    <message>
        <source>产品编码</source>
        <translation>Product code</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>到</source>
        <translation>to</translation>
    </message>
    <message>
        <source>工位</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>标定记录没有打开</source>
        <translation>The station record is not open</translation>
    </message>
    <message>
        <source>地址应为数字</source>
        <translation>The address must be a number</translation>
    </message>
    <message>
        <source>查询失败</source>
        <translation>Search failed</translation>
    </message>
    <message>
        <source>共%1条</source>
        <translation>%1 rows</translation>
    </message>
    <message>
        <source>编号: %1</source>
        <translation>Id: %1</translation>
    </message>
    <message>
        <source>类型: %1 (%2)</source>
        <translation>Kind: %1 (%2)</translation>
    </message>
    <message>
        <source>时间: %1 (UTC %2)</source>
        <translation>Time: %1 (UTC %2)</translation>
    </message>
    <message>
        <source>产品编码: %1</source>
        <translation>Product code: %1</translation>
    </message>
    <message>
        <source>地址: %1</source>
        <translation>Address: %1</translation>
    </message>
    <message>
        <source>工位: %1   操作员: %2   程序版本: %3</source>
        <translation>Station: %1   Operator: %2   Program version: %3</translation>
    </message>
    <message>
        <source>记录文件: %1</source>
        <translation>Record file: %1</translation>
    </message>
    <message>
        <source>记录文件SHA-256: %1</source>
        <translation>Record file SHA-256: %1</translation>
    </message>
    <message>
        <source>结论: %1</source>
        <translation>Verdict: %1</translation>
    </message>
    <message>
        <source>数据: %1</source>
        <translation>Data: %1</translation>
    </message>
    <message>
        <source>已发送: %1</source>
        <translation>Sent: %1</translation>
    </message>
    <message>
        <source>是</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>no</translation>
    </message>
    <message>
        <source>更正记录: %1</source>
        <translation>Corrects row: %1</translation>
    </message>
    <message>
        <source>指标:</source>
        <translation>Figures:</translation>
    </message>
    <message>
        <source>校验值: %1</source>
        <translation>Hash: %1</translation>
    </message>
    <message>
        <source>没有可导出的记录</source>
        <translation>No rows to export</translation>
    </message>
    <message>
        <source>标定记录导出为</source>
        <translation>Export the station record as</translation>
    </message>
    <message>
        <source>CSV文件(*.csv)|*.csv</source>
        <translation>CSV files(*.csv)|*.csv</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>已导出%1条到 %2</source>
        <translation>Exported %1 rows to %2</translation>
    </message>
    <message>
        <source>没有显示这一行的证书</source>
        <translation>No certificate for this row</translation>
    </message>
    <message>
        <source>请先选择一行</source>
        <translation>Select a row first</translation>
    </message>
    <message>
        <source>这一行没有记录文件</source>
        <translation>This row has no record file</translation>
    </message>
    <message>
        <source>找不到记录文件 %1</source>
        <translation>Record file %1 not found</translation>
    </message>
    <message>
        <source>记录文件 %1 已被改动(SHA-256与记录不同),不用它计算</source>
        <translation>Record file %1 has been changed (SHA-256 differs from the record); not used</translation>
    </message>
    <message>
        <source>重新计算失败: %1</source>
        <translation>Recalculation failed: %1</translation>
    </message>
    <message>
        <source>请检查记录文件</source>
        <translation>check the record file</translation>
    </message>
    <message>
        <source>已打开结果: %1</source>
        <translation>Result opened: %1</translation>
    </message>
    <message>
        <source>已打开结果,但重新计算的%1项指标与记录不同</source>
        <translation>Result opened, but %1 recalculated figures differ from the record</translation>
    </message>
    <message>
        <source>找不到证书文件 %1</source>
        <translation>Certificate file %1 not found</translation>
    </message>
    <message>
        <source>证书文件 %1 已被改动(SHA-256与记录不同),没有打开</source>
        <translation>Certificate file %1 has been changed (SHA-256 differs from the record); not opened</translation>
    </message>
    <message>
        <source>没有能打开证书 %1 的程序</source>
        <translation>No program can open certificate %1</translation>
    </message>
    <message>
        <source>已打开证书 %1</source>
        <translation>Certificate %1 opened</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::BusScanWindow</name>
    <message>
        <source>总线扫描</source>
        <translation>Bus Scan</translation>
    </message>
    <message>
        <source>扫描设置</source>
        <translation>Scan settings</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Rates:</translation>
    </message>
    <message>
        <source>地址从:</source>
        <translation>Addresses:</translation>
    </message>
    <message>
        <source> 毫秒</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>每个地址在应答的线路时间之外多等的时间(串口适配器和系统的延迟)</source>
        <translation>Extra wait per address beyond the reply&apos;s line time (adapter and system delays)</translation>
    </message>
    <message>
        <source>到</source>
        <translation>to</translation>
    </message>
    <message>
        <source>每地址余量:</source>
        <translation>Margin:</translation>
    </message>
    <message>
        <source>开始扫描</source>
        <translation>Start scan</translation>
    </message>
    <message>
        <source>扫描期间主窗口暂停操作, 串口临时改用各个波特率, 结束后恢复</source>
        <translation>During the scan the main window pauses and the port tries each rate; both are restored after</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>扫描前请先打开串口。扫描会把应答的传感器改为单次输出。</source>
        <translation>Open the port before scanning. The scan sets answering sensors to single output.</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>输出方式</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>X角度</source>
        <translation>X angle</translation>
    </message>
    <message>
        <source>Y角度</source>
        <translation>Y angle</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>选中的传感器</source>
        <translation>Selected sensor</translation>
    </message>
    <message>
        <source>改为此波特率</source>
        <translation>Set this rate</translation>
    </message>
    <message>
        <source>使用此地址</source>
        <translation>Use this address</translation>
    </message>
    <message>
        <source>主窗口的地址框和波特率改为这个传感器的</source>
        <translation>Set the main window&apos;s address and rate to this sensor&apos;s</translation>
    </message>
    <message>
        <source>写新地址</source>
        <translation>Write address</translation>
    </message>
    <message>
        <source>重新检查</source>
        <translation>Recheck</translation>
    </message>
    <message>
        <source>目标波特率:</source>
        <translation>New rate:</translation>
    </message>
    <message>
        <source>新地址:</source>
        <translation>New address:</translation>
    </message>
    <message>
        <source>请至少选择一个波特率</source>
        <translation>Choose at least one rate</translation>
    </message>
    <message>
        <source>%1个地址 × %2个波特率, 无应答时最多约%3</source>
        <translation>%1 addresses × %2 rates, at most about %3 without replies</translation>
    </message>
    <message>
        <source>收到: %1</source>
        <translation>Received: %1</translation>
    </message>
    <message>
        <source>正在扫描…</source>
        <translation>Scanning…</translation>
    </message>
    <message>
        <source>%1: 找到%2个应答地址(地址冲突%3个, 波特率不符%4个), 用时%5</source>
        <translation>%1: %2 addresses answered (%3 conflicts, %4 at another rate), took %5</translation>
    </message>
    <message>
        <source>扫描结束</source>
        <translation>Scan done</translation>
    </message>
    <message>
        <source>。扫描后串口回到%1波特率。</source>
        <translation>. The port is back at %1 baud.</translation>
    </message>
    <message>
        <source>%1波特率: 监听连续输出</source>
        <translation>%1 baud: listening for continuous output</translation>
    </message>
    <message>
        <source>%1波特率 地址%2</source>
        <translation>%1 baud address %2</translation>
    </message>
    <message>
        <source>已问%1/%2 · %3 · 已找到%4个 · 已用%5, 剩余约%6</source>
        <translation>Asked %1/%2 · %3 · found %4 · %5 used, about %6 left</translation>
    </message>
    <message>
        <source>主窗口改用地址%1, 波特率%2</source>
        <translation>Main window now uses address %1, %2 baud</translation>
    </message>
    <message>
        <source>%1号地址在%2波特率%3</source>
        <translation>Address %1 at %2 baud: %3</translation>
    </message>
    <message>
        <source>仍有两个传感器同时应答</source>
        <translation>two sensors still answer</translation>
    </message>
    <message>
        <source>应答正常</source>
        <translation>answers correctly</translation>
    </message>
    <message>
        <source>%1号地址在%2波特率没有应答</source>
        <translation>No answer from address %1 at %2 baud</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::MonitorModel</name>
    <message>
        <source>发送</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Recv</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>间隔(毫秒)</source>
        <translation>Gap (ms)</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Dir.</translation>
    </message>
    <message>
        <source>字节数</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>十六进制</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>解析</source>
        <translation>Decoded</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::PortSettingsDialog</name>
    <message>
        <source>串口设置</source>
        <translation>Port Settings</translation>
    </message>
    <message>
        <source>串口号对应的设备(USB转串口按固定名称列出)。命令行的 --port 优先。</source>
        <translation>The device of each port number (USB adapters by their stable names). --port on the command line comes first.</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port no.</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>Equipment</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>第%1行: 设备应是 /dev/ 下的串口设备,例如 /dev/ttyUSB0</source>
        <translation>Row %1: the device must be a serial device under /dev/, e.g. /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>第%1行和第%2行: 串口号%3重复</source>
        <translation>Rows %1 and %2: port number %3 appears twice</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::ProtocolMonitor</name>
    <message>
        <source>通信监视</source>
        <translation>Protocol Monitor</translation>
    </message>
    <message>
        <source>全部方向</source>
        <translation>Both directions</translation>
    </message>
    <message>
        <source>只看发送</source>
        <translation>Sent only</translation>
    </message>
    <message>
        <source>只看接收</source>
        <translation>Received only</translation>
    </message>
    <message>
        <source>全部端口</source>
        <translation>All ports</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>复制选中的行;没有选中时复制显示的全部行</source>
        <translation>Copy the selected rows; with none selected, all rows shown</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>跟随最新</source>
        <translation>Follow newest</translation>
    </message>
    <message>
        <source>间隔(毫秒)</source>
        <translation>Gap (ms)</translation>
    </message>
    <message>
        <source>传感器</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Recv</translation>
    </message>
    <message>
        <source>字节数</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>显示%1行 / 共%2行 (最多保留%3行)</source>
        <translation>%1 rows shown / %2 in all (%3 kept at most)</translation>
    </message>
    <message>
        <source>  已暂停,等待显示%1块</source>
        <translation>  paused, %1 blocks waiting</translation>
    </message>
    <message>
        <source>  暂停期间丢弃最早的%1块</source>
        <translation>  %1 oldest blocks dropped while paused</translation>
    </message>
    <message>
        <source>保存通信记录</source>
        <translation>Save the traffic log</translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>通信记录没有保存: %1</source>
        <translation>Traffic log not saved: %1</translation>
    </message>
    <message>
        <source>通信记录没有保存: %1
%2</source>
        <translation>Traffic log not saved: %1
%2</translation>
    </message>
    <message>
        <source>已保存到 %1 (%2行)</source>
        <translation>Saved to %1 (%2 rows)</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::StationSettingsDialog</name>
    <message>
        <source>站点设置</source>
        <translation>Station Settings</translation>
    </message>
    <message>
        <source>工位</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>工位名称:</source>
        <translation>Station name:</translation>
    </message>
    <message>
        <source>不填为计算机名 %1</source>
        <translation>Empty: computer name %1</translation>
    </message>
    <message>
        <source>操作员:</source>
        <translation>Operator:</translation>
    </message>
    <message>
        <source>不填为登录用户 %1</source>
        <translation>Empty: login user %1</translation>
    </message>
    <message>
        <source>室温(℃):</source>
        <translation>Room temp. (°C):</translation>
    </message>
    <message>
        <source>例如 23.5</source>
        <translation>e.g. 23.5</translation>
    </message>
    <message>
        <source>参考设备</source>
        <translation>Reference equipment</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>Equipment</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Serial no.</translation>
    </message>
    <message>
        <source>校准有效期至</source>
        <translation>Calibration due</translation>
    </message>
    <message>
        <source>%1名称</source>
        <translation>%1 name</translation>
    </message>
    <message>
        <source>%1编号</source>
        <translation>%1 serial no.</translation>
    </message>
    <message>
        <source>%1校准有效期至</source>
        <translation>%1 calibration due</translation>
    </message>
    <message>
        <source>未填写</source>
        <translation>Not entered</translation>
    </message>
    <message>
        <source>室温应是-50到80之间的数(摄氏度),例如 23.5;不知道就空着</source>
        <translation>Room temperature must be a number from -50 to 80 (°C), e.g. 23.5; leave it empty if unknown</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::Toolbox</name>
    <message>
        <source>趋势图</source>
        <translation>Trend Chart</translation>
    </message>
    <message>
        <source>通信监视</source>
        <translation>Protocol Monitor</translation>
    </message>
    <message>
        <source>总线扫描</source>
        <translation>Bus Scan</translation>
    </message>
    <message>
        <source>生成证书</source>
        <translation>Make certificate</translation>
    </message>
    <message>
        <source>标定成功后自动生成证书</source>
        <translation>Certificate after each calibration</translation>
    </message>
    <message>
        <source>站点设置...</source>
        <translation>Station settings...</translation>
    </message>
    <message>
        <source>标定记录</source>
        <translation>Station Record</translation>
    </message>
    <message>
        <source>串口设置...</source>
        <translation>Port settings...</translation>
    </message>
    <message>
        <source>传感器</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>温箱</source>
        <translation>Chamber</translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::TrendWindow</name>
    <message>
        <source>趋势图</source>
        <translation>Trend Chart</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>角度(°)</source>
        <translation>Angle (°)</translation>
    </message>
    <message>
        <source>温度(℃)</source>
        <translation>Temp. (°C)</translation>
    </message>
    <message>
        <source>实时数据</source>
        <translation>Live data</translation>
    </message>
    <message>
        <source>时间窗口</source>
        <translation>Time window</translation>
    </message>
    <message>
        <source>图上显示这个地址的采样读数</source>
        <translation>The chart shows this address&apos;s samples</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>暂停只停住图形,读数照常记录</source>
        <translation>Pause only freezes the chart; readings are still recorded</translation>
    </message>
    <message>
        <source>自动刻度</source>
        <translation>Auto scale</translation>
    </message>
    <message>
        <source>清除标记</source>
        <translation>Clear marks</translation>
    </message>
    <message>
        <source>导出CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>显示范围内的每一个读数,带时间</source>
        <translation>Every reading in view, with its time</translation>
    </message>
    <message>
        <source>导出图片...</source>
        <translation>Export picture...</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>在图上滚动鼠标滚轮缩放时间轴;复位回到整个时间窗口</source>
        <translation>Scroll the mouse wheel on the chart to zoom the time axis; Reset returns to the whole window</translation>
    </message>
    <message>
        <source>角度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <source>温箱运行</source>
        <translation>Chamber run</translation>
    </message>
    <message>
        <source>X角度</source>
        <translation>X angle</translation>
    </message>
    <message>
        <source>Y角度</source>
        <translation>Y angle</translation>
    </message>
    <message>
        <source>地址%1 %2</source>
        <translation>Addr. %1 %2</translation>
    </message>
    <message>
        <source>温箱温度</source>
        <translation>Chamber temp.</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source> (已暂停,读数照常记录)</source>
        <translation> (paused, readings still recorded)</translation>
    </message>
    <message>
        <source> (已缩放,按&quot;复位&quot;恢复)</source>
        <translation> (zoomed, press &quot;Reset&quot; to return)</translation>
    </message>
    <message>
        <source>显示范围内%1帧,共收到%2帧%3</source>
        <translation>%1 frames in view, %2 received%3</translation>
    </message>
    <message>
        <source>还没有温度标定运行: 开始温度标定后这里显示温箱温度和各地址的采样</source>
        <translation>No temperature run yet: once one starts, the chamber temperature and each address&apos;s samples show here</translation>
    </message>
    <message>
        <source>运行开始于%1: 温箱温度读数%2个, %3个地址共采样%4次%5</source>
        <translation>Run started %1: %2 chamber readings, %4 samples from %3 addresses%5</translation>
    </message>
    <message>
        <source>光标: 把鼠标移到图上读数</source>
        <translation>Cursor: move the mouse over the chart to read values</translation>
    </message>
    <message>
        <source>光标 %1</source>
        <translation>Cursor %1</translation>
    </message>
    <message>
        <source>: 没有读数</source>
        <translation>: no reading</translation>
    </message>
    <message>
        <source>  温箱 %1℃ (%2)</source>
        <translation>  Chamber %1°C (%2)</translation>
    </message>
    <message>
        <source>  地址%1 第%2次 (%3)  X %4°  Y %5°  温度 %6℃</source>
        <translation>  Address %1 sample %2 (%3)  X %4°  Y %5°  Temp. %6°C</translation>
    </message>
    <message>
        <source>光标 %1: 没有读数</source>
        <translation>Cursor %1: no reading</translation>
    </message>
    <message>
        <source>标记: 在图上单击两点,标记A和B,显示两点之差</source>
        <translation>Marks: click two points on the chart, A and B, to see their difference</translation>
    </message>
    <message>
        <source>
B-A: 时间 %1秒  X %2°  Y %3°  温度 %4℃</source>
        <translation>
B-A: time %1 s  X %2°  Y %3°  Temp. %4°C</translation>
    </message>
    <message>
        <source>导出温箱运行数据</source>
        <translation>Export chamber run data</translation>
    </message>
    <message>
        <source>导出趋势数据</source>
        <translation>Export trend data</translation>
    </message>
    <message>
        <source>CSV文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>已导出到 %1</source>
        <translation>Exported to %1</translation>
    </message>
    <message>
        <source>没有导出: %1</source>
        <translation>Not exported: %1</translation>
    </message>
    <message>
        <source>趋势数据没有导出: %1
%2</source>
        <translation>Trend data not exported: %1
%2</translation>
    </message>
    <message>
        <source>导出趋势图</source>
        <translation>Export trend chart</translation>
    </message>
    <message>
        <source>PNG图片 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>趋势图没有导出: %1</source>
        <translation>Trend chart not exported: %1</translation>
    </message>
</context>
</TS>
