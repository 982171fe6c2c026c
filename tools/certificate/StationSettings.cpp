/*
 * Moves the station's entries between a settings group and the StationSettings structure, and
 * derives from them what is to be shown: names with their fallbacks, role labels and whether a
 * reference is past its due date. Loading and saving go through the same roles and take each
 * role's keys from ReferenceRoleKey, so what one writes the other finds. An entry left blank is
 * stored as empty text; the host name and account name are looked up only when a name is asked
 * for.
 */
#include "StationSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSettings>
#include <QSysInfo>
#include <cmath>

namespace tiltlink::ui {

// QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves the literal as it is.
// ReferenceRoleCaption looks the same text up at run time, so its context string must stay equal
// to the one marked here.
QString ReferenceRoleText(ReferenceRole role) {
    switch (role) {
        case ReferenceRole::Turntable:
            return QString::fromUtf8(QT_TRANSLATE_NOOP("StationSettings", "转台"));
        case ReferenceRole::Chamber:
            return QString::fromUtf8(QT_TRANSLATE_NOOP("StationSettings", "温箱"));
        case ReferenceRole::Meter:
            return QString::fromUtf8(QT_TRANSLATE_NOOP("StationSettings", "电流表(4-20 mA)"));
    }
    return {};
}

QString ReferenceRoleCaption(ReferenceRole role) {
    return QCoreApplication::translate("StationSettings",
                                       ReferenceRoleText(role).toUtf8().constData());
}

// These words are part of the stored keys, as in "station/chamber/due"; changing one leaves values
// already saved under the old key unread.
QString ReferenceRoleKey(ReferenceRole role) {
    switch (role) {
        case ReferenceRole::Turntable:
            return QStringLiteral("turntable");
        case ReferenceRole::Chamber:
            return QStringLiteral("chamber");
        case ReferenceRole::Meter:
            return QStringLiteral("meter");
    }
    return {};
}

StationSettings LoadStationSettings(QSettings& settings) {
    StationSettings s;
    settings.beginGroup(QStringLiteral("station"));
    s.station = settings.value(QStringLiteral("name")).toString().trimmed();
    s.operatorName = settings.value(QStringLiteral("operator")).toString().trimmed();
    bool ok = false;
    // A missing or empty entry fails to parse and leaves the temperature unset. "nan" and "inf" do
    // parse, hence the finite test on the next line.
    const double room = settings.value(QStringLiteral("roomTemperatureC")).toString().toDouble(&ok);
    if (ok && std::isfinite(room)) s.roomTemperatureC = room;
    for (ReferenceRole role :
         {ReferenceRole::Turntable, ReferenceRole::Chamber, ReferenceRole::Meter}) {
        const QString key = ReferenceRoleKey(role);
        ReferenceEquipment& r = s.Reference(role);
        r.name = settings.value(key + QStringLiteral("/name")).toString().trimmed();
        r.serial = settings.value(key + QStringLiteral("/serial")).toString().trimmed();
        // Missing or malformed text gives an invalid date, which is the mark for "not entered".
        r.due =
            QDate::fromString(settings.value(key + QStringLiteral("/due")).toString(), Qt::ISODate);
    }
    settings.endGroup();
    return s;
}

void SaveStationSettings(QSettings& settings, const StationSettings& s) {
    settings.beginGroup(QStringLiteral("station"));
    settings.setValue(QStringLiteral("name"), s.station);
    settings.setValue(QStringLiteral("operator"), s.operatorName);
    // As text, so the file reads "23.5" and not a double's dump.
    settings.setValue(QStringLiteral("roomTemperatureC"),
                      s.roomTemperatureC ? QString::number(*s.roomTemperatureC) : QString());
    for (ReferenceRole role :
         {ReferenceRole::Turntable, ReferenceRole::Chamber, ReferenceRole::Meter}) {
        const QString key = ReferenceRoleKey(role);
        const ReferenceEquipment& r = s.Reference(role);
        settings.setValue(key + QStringLiteral("/name"), r.name);
        settings.setValue(key + QStringLiteral("/serial"), r.serial);
        // An invalid date goes out as empty text and so comes back invalid from
        // LoadStationSettings.
        settings.setValue(key + QStringLiteral("/due"),
                          r.due.isValid() ? r.due.toString(Qt::ISODate) : QString());
    }
    settings.endGroup();
    // Writes the values out now instead of waiting for QSettings to do so later.
    settings.sync();
}

QString StationName(const StationSettings& station) {
    return station.station.isEmpty() ? QSysInfo::machineHostName() : station.station;
}

QString OperatorName(const StationSettings& station) {
    if (!station.operatorName.isEmpty()) return station.operatorName;
    // The account's name from the system, then the environment's.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    // Reached when the user ID has no account entry or one with an empty name. If both variables
    // are empty too, the result is empty.
    for (const char* var : {"USER", "LOGNAME"})
        if (const QString v = qEnvironmentVariable(var); !v.isEmpty()) return v;
    return {};
}

// An invalid `day` also gives false.
bool ReferenceExpired(const ReferenceEquipment& reference, const QDate& day) {
    return reference.due.isValid() && day.isValid() && day > reference.due;
}

}  // namespace tiltlink::ui
