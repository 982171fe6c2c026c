<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BusScan</name>
    <message>
        <source>加速度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>乱码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收到地址%1的数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验和错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>乱码(%1字节)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等%1个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描后: %1波特率, 读数%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; 没有找到传感器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; 传感器停在单次输出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(原连续: %1号)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, 填地址按&quot;连续输出&quot;恢复</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BusScanWindow</name>
    <message>
        <source>%1秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址冲突: 两个传感器同时应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址冲突: 另一波特率也有此地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率不符(扫描前为%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正常</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原为连续输出,已改为单次输出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1次应答有乱码</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Certificate</name>
    <message>
        <source>标定前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标定后</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址倾角今天没有做过标定,没有生成证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址倾角%2没有做过标定,没有生成证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有效期未填写</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已过校准有效期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(文件无法读取)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标定 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱运行 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>精度标定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正交标定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温度补偿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温度补偿(零点)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大偏差(度)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小偏差(度)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>偏差范围(度)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大角度误差(度)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>角度误差均方根(度)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考温度(摄氏度)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大角度变化(度)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不合格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿后最大角度误差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿后合成倾角偏差范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿后最大角度变化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>判定规则: 测量结果小于限值为合格，不考虑测量不确定度（简单接受）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(未读出)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>—— 证书结束 ——</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>倾角传感器标定证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证书编号: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    地址 %1    第 %2 页 共 %3 页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>产品编码 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一、被校对象</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>产品编码: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>型号: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址: %1    日期: %2    工位: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作员: %1        批准人: ________________</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二、环境条件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>室温: %1 ℃</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (站点设置中未填写)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2): 温箱程序 %3    达到温度 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>三、参考设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准有效期至</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注意: 有参考设备在本证书日期已过校准有效期,本证书的结果需复核。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>四、标定结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s_res 为拟合残差的标准差, 0.01° 为读数分辨力。测量结果修约到 U 的末位。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    判定: %1    (判定依据: %2, 本次 %3°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>项目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调整前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调整后</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>—</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    不确定度: — (计算没有给出残差)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    下载数据块(HEX): %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    记录文件: —    SHA-256: —</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    记录文件: %1    SHA-256: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    数据库记录: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本次没有下载过标定系数。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>倾角传感器标定证书 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入 %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U 为扩展不确定度(k=2): u = √(s_res² + (0.01°/√12)²), U = 2u, 取两位有效数字;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    系数 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateJob</name>
    <message>
        <source>正在从%1号地址读产品编码…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>传感器里没有产品编码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>。%1号地址传感器停在单次输出,按&quot;连续输出&quot;恢复显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证书没有保存: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证书已保存: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证书已保存,产品编码未读出(%1): %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CertificateNumber</name>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证书编号文件被占用: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取证书编号文件 %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证书编号文件 %1 内容不是编号,为免编号重复,没有生成证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入证书编号文件 %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChamberDecode</name>
    <message>
        <source>温箱请求 缺少起始符 &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无和校验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>和校验%1正确</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>和校验错误(应为%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱请求 无法解析 &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱请求 站%1 读%2个寄存器 %3 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱请求 站%1 写%2个寄存器 %3 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不完整的温箱请求 %1字节(没有回车换行)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱回复 缺少起始符 &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱回复 %1 拒绝 错误码%2 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱回复 无法解析 &quot;%1&quot; %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1(无效)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱回复 %1 成功%2%3 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不完整的温箱回复 %1字节(没有回车换行)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FigureTexts</name>
    <message>
        <source>补偿前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿后</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X 轴角度误差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y 轴角度误差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>位置 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X 角度误差 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y 角度误差 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿前最大误差 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿后最大误差 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿后均方根误差 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考温度 (℃)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>各记录合成倾角（相对本坡均值）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合成倾角偏差 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿前最大值 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿前最小值 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿后最大值 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿后最小值 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿前范围 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>补偿后范围 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>角度随温度的变化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>传感器温度 (℃)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>相对参考温度的角度变化 (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>零点 X轴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>零点 Y轴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X轴+30°面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X轴-30°面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y轴+30°面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y轴-30°面</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrameDecode</name>
    <message>
        <source>速度1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>速度2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>速度3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>速度4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>速度5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滤波1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滤波2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滤波3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滤波4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滤波5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滤波6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滤波7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滤波8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消滤波</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上电延时1秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上电延时3秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上电延时5秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消上电延时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单次输出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连续输出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X0+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X0-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y0+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y0-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X角度置零</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y角度置零</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复工厂零点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置X反向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置Y反向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消X反向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消Y反向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ASCII输出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEX输出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加速度输出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率38400</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率4800</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率9600</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率19200</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消零点标定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消正交补偿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消温度补偿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读数值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写精度系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写正交系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写温度系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读出厂信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写出厂信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4-20mA X数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4-20mA X 4mA点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4-20mA X 20mA点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4-20mA Y数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4-20mA Y 4mA点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4-20mA Y 20mA点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4-20mA量程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>天线调整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消天线调整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能输出方式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能写地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能设置X反向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能设置Y反向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能取消X反向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能取消Y反向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能精度标定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能温度补偿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能正交补偿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能出厂信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能4-20mA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使能天线调整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知代码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>和校验正确</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>和校验错误(应为%1 %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEX数据 地址%1 X=%2° Y=%3° 温度%4℃ %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未识别的%1字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不完整的帧(长度字节%1,只有%2字节)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命令 地址%1 %2 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址帧 新地址%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 两处新地址不同(%1/%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据块 地址%1 %2 共%3字节 数据%4字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(%1个值)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 内容&quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 保护码正确</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 保护码错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 和校验%1 %2正确</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 和校验错误(应为%1 %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 异或%1正确</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 异或错误(应为%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知帧 长度字节%1 共%2字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命令对 地址%1 %2 → %3 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>精度标定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温度补偿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正交补偿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>零点标定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1有</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1无</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1异常值%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态回复 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不完整的帧(应为%1字节,只有%2字节)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数值回复 地址%1 值1=%2 值2=%3 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据帧 地址%1 代码%2 共%3字节 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出厂信息 &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本 &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortSettings</name>
    <message>
        <source>%1 (串口%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordLookup</name>
    <message>
        <source>这一类记录没有结果图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这一行没有记下精度标定的起点、终点和间隔,不能重新计算</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>精度标定结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正交标定结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温度补偿的计算要五个记录文件和当时从传感器读出的数值,这一行只记下第一个文件,不能重新计算</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordsWindow</name>
    <message>
        <source>时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>产品编码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作员</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结论</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>精度标定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正交标定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温度补偿</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4-20mA标定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>天线调整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系数下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写工厂信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读工厂信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温度标定运行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找了 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveName</name>
    <message>
        <source>%1 已存在,要替换它吗?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StationSettings</name>
    <message>
        <source>转台</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电流表(4-20 mA)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrendWindow</name>
    <message>
        <source>%1秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1分钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1小时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1  X %2°  Y %3°  温度 %4℃</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tiltlink::BusScan</name>
    <message>
        <source>扫描正在进行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口未打开,请先打开串口!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有选择波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描已停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已断开,扫描停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>传感器不能设为%1波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址有两个传感器应答,改波特率会同时改两个。是否继续?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址传感器已改为%2波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址传感器改波特率后在%2波特率没有正确应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址没有改变</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址有两个传感器应答,写地址会同时改两个。是否继续?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址已有传感器应答,写入后两个传感器同地址。是否继续?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址传感器已改为地址%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址仍有传感器应答,写地址没有生效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址传感器写地址后在地址%2没有正确应答</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tiltlink::RecordsWindow</name>
    <message>
        <source>标定记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日期从</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查询</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>产品编码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>到</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作员</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结论</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标定记录没有打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址应为数字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查询失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共%1条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编号: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间: %1 (UTC %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>产品编码: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工位: %1   操作员: %2   程序版本: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录文件: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录文件SHA-256: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结论: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已发送: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>否</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更正记录: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指标:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验值: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有可导出的记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标定记录导出为</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV文件(*.csv)|*.csv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已导出%1条到 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有显示这一行的证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先选择一行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这一行没有记录文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到记录文件 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录文件 %1 已被改动(SHA-256与记录不同),不用它计算</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新计算失败: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查记录文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已打开结果: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已打开结果,但重新计算的%1项指标与记录不同</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到证书文件 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证书文件 %1 已被改动(SHA-256与记录不同),没有打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有能打开证书 %1 的程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已打开证书 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::BusScanWindow</name>
    <message>
        <source>总线扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址从:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 毫秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每个地址在应答的线路时间之外多等的时间(串口适配器和系统的延迟)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>到</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每地址余量:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描期间主窗口暂停操作, 串口临时改用各个波特率, 结束后恢复</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描前请先打开串口。扫描会把应答的传感器改为单次输出。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输出方式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X角度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y角度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>备注</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选中的传感器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>改为此波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用此地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主窗口的地址框和波特率改为这个传感器的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写新地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新检查</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目标波特率:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新地址:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请至少选择一个波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1个地址 × %2个波特率, 无应答时最多约%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收到: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在扫描…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: 找到%2个应答地址(地址冲突%3个, 波特率不符%4个), 用时%5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扫描结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>。扫描后串口回到%1波特率。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1波特率: 监听连续输出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1波特率 地址%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已问%1/%2 · %3 · 已找到%4个 · 已用%5, 剩余约%6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主窗口改用地址%1, 波特率%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址在%2波特率%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仍有两个传感器同时应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答正常</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1号地址在%2波特率没有应答</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::MonitorModel</name>
    <message>
        <source>发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>间隔(毫秒)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>方向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字节数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>十六进制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>解析</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::PortSettingsDialog</name>
    <message>
        <source>串口设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口号对应的设备(USB转串口按固定名称列出)。命令行的 --port 优先。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第%1行: 设备应是 /dev/ 下的串口设备,例如 /dev/ttyUSB0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第%1行和第%2行: 串口号%3重复</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::ProtocolMonitor</name>
    <message>
        <source>通信监视</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部方向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只看发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只看接收</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制选中的行;没有选中时复制显示的全部行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跟随最新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>间隔(毫秒)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>传感器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字节数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>继续</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示%1行 / 共%2行 (最多保留%3行)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  已暂停,等待显示%1块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  暂停期间丢弃最早的%1块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存通信记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信记录没有保存: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信记录没有保存: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存到 %1 (%2行)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::StationSettingsDialog</name>
    <message>
        <source>站点设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工位名称:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不填为计算机名 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作员:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不填为登录用户 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>室温(℃):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>例如 23.5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准有效期至</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1校准有效期至</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未填写</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>室温应是-50到80之间的数(摄氏度),例如 23.5;不知道就空着</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::Toolbox</name>
    <message>
        <source>趋势图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通信监视</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>总线扫描</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>生成证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标定成功后自动生成证书</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站点设置...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标定记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口设置...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>传感器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tiltlink::ui::TrendWindow</name>
    <message>
        <source>趋势图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>角度(°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温度(℃)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实时数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间窗口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图上显示这个地址的采样读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停只停住图形,读数照常记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动刻度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除标记</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示范围内的每一个读数,带时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出图片...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在图上滚动鼠标滚轮缩放时间轴;复位回到整个时间窗口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>角度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>至</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱运行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X角度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y角度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温箱温度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>继续</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (已暂停,读数照常记录)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (已缩放,按&quot;复位&quot;恢复)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示范围内%1帧,共收到%2帧%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还没有温度标定运行: 开始温度标定后这里显示温箱温度和各地址的采样</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运行开始于%1: 温箱温度读数%2个, %3个地址共采样%4次%5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标: 把鼠标移到图上读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: 没有读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  温箱 %1℃ (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  地址%1 第%2次 (%3)  X %4°  Y %5°  温度 %6℃</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标 %1: 没有读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标记: 在图上单击两点,标记A和B,显示两点之差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
B-A: 时间 %1秒  X %2°  Y %3°  温度 %4℃</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出温箱运行数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出趋势数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV文件 (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已导出到 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有导出: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>趋势数据没有导出: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出趋势图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG图片 (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>趋势图没有导出: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
