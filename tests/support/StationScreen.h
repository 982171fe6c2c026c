// The offscreen platform with a station's screen of 1280 x 800 and window frames instead of its
// default 800 x 800 without frames, so that windows keep the size they have at a station and a
// frame sticking out past the screen's edge shows. Call before the QApplication is made; under a
// display server (xvfb-run with QT_QPA_PLATFORM=xcb, for pictures) the real screen is used.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace tiltlink::test {

class StationScreen {
  public:
    StationScreen() {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (!platform.isEmpty() && platform != "offscreen") return;
        QFile config(dir_.filePath(QStringLiteral("screen.json")));
        if (!config.open(QIODevice::WriteOnly)) return;
        config.write(R"({"windowFrameMargins": true,
                         "screens": [{"name": "station", "x": 0, "y": 0, "width": 1280,
                                      "height": 800, "logicalDpi": 96}]})");
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }

  private:
    QTemporaryDir dir_;  // holds the configuration for the life of the test
};

}  // namespace tiltlink::test
