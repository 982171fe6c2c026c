// Opens a device through the program's serial link and prints how it went, so a test can
// run the open as another user.
#include <QCoreApplication>
#include <cstdio>

#include "QtSerialLink.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    tiltlink::PortMap map;
    map.Map(1, QString::fromLocal8Bit(argv[1]));
    tiltlink::QtSerialLink link(map);
    const char* names[] = {"ok", "not-found", "busy", "no-permission", "other"};
    std::printf("%s\n", names[static_cast<int>(link.Open(1))]);
    return 0;
}
