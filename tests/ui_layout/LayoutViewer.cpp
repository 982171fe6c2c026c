// Shows the bare main window layout and saves one picture per tab combination:
//   tiltlink_uilayout_viewer [--demo] --tabs A,B,C --screenshot FILE [--quit-after MS]
// the same options as the application programs: A,B,C select the current tab of SSTab1, SSTab2
// and SSTab3, the picture is taken after MS milliseconds (300 by default). --demo fills the live
// values and the longest texts the panels put into the labels, to see that they fit.
#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "BubbleLevel.h"
#include "Form1Layout.h"

using namespace tiltlink::ui;

static void FillDemo(Form1Layout& l) {
    l.Label9->setText("AA AA 5 2 0 12 34 FF FB 19 3 A2 ");
    l.Label10->setText("46.60");
    l.Label11->setText("-0.05");
    l.Label13->setText("25");
    l.Label7->setText("2");
    l.Label14->setText("数据校验正确");
    l.Label16->setText("X角度46.60");
    l.Label17->setText("Y角度-0.05");
    l.Bubble->SetBubbleFromAngles(46.60, -0.05);
    l.Label3->setText("串口不存在");
    l.Text2->setPlainText("X=+012.34 Y=-005.67 T=+25\nX=+012.35 Y=-005.66 T=+25\n");
    l.Text13->setPlainText("1 +0.123 -0.456 +0.998\n2 +0.124 -0.455 +0.998\n");
    l.Label35->setText("精度控件版本号:1.0.0");
    l.Label21->setText("0.0123456789012345");
    l.Label22->setText("-0.0123456789012345");
    l.Label52->setText("温度补偿数据无效");
    l.Label53->setText(" 3");
    l.Label54->setText("温度标定结束!");
    l.Label55->setText(" 540");
    l.Label31->setText("54.524");
    l.Label36->setText("调用控件错误,请检查数据!");
    l.Label37->setText("补偿前最大值-12.345");
    l.Label38->setText("补偿前最小值-12.345");
    l.Label39->setText("补偿后最大值-12.345");
    l.Label40->setText("补偿后最小值-12.345");
    l.Command54->setText("记录左侧面数据2");
    l.Label42->setText("数据错误,请重新输入!");
    l.Label30->setText("KB417-PTAN1RAC2X20260101001F");
    l.Label46->setText("转动控件版本号:1.0.0");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    QCommandLineOption demo("demo", "Fill the live values and the longest texts.");
    QCommandLineOption shot("screenshot", "Save a picture of the window to FILE and end.", "FILE");
    QCommandLineOption quitAfter("quit-after", "Take the picture and end after MS milliseconds.",
                                 "MS");
    QCommandLineOption tabs("tabs", "Show tabs A,B,C of the three tab strips.", "A,B,C");
    cli.addOptions({demo, shot, quitAfter, tabs});
    cli.process(app);

    QWidget window;
    window.setWindowTitle("KB417倾角输出软件(工厂版)");
    Form1Layout layout(&window);
    if (cli.isSet(demo)) FillDemo(layout);
    if (cli.isSet(tabs)) {
        const QStringList t = cli.value(tabs).split(',');
        QTabWidget* strips[] = {layout.SSTab1, layout.SSTab2, layout.SSTab3};
        for (int i = 0; i < t.size() && i < 3; ++i) strips[i]->setCurrentIndex(t[i].toInt());
    }
    window.show();
    if (cli.isSet(shot) || cli.isSet(quitAfter)) {
        const QString file = cli.value(shot);
        const int ms = cli.isSet(quitAfter) ? cli.value(quitAfter).toInt() : 300;
        QTimer::singleShot(ms, [&window, file] {
            if (!window.grab().save(file))
                std::fprintf(stderr, "could not save %s\n", qPrintable(file));
            QApplication::quit();
        });
    }
    return app.exec();
}
