// What the certificate says of the station it was made at: the station's name, the operator,
// the room temperature entered for it, and the reference equipment of the calibrations (the
// turntable, the temperature chamber and the meter of the 4-20 mA calibration) with their
// serial numbers and calibration due dates. Kept in the user's settings, group "station".
#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <optional>

class QSettings;

namespace tiltlink::ui {

enum class ReferenceRole { Turntable, Chamber, Meter };

struct ReferenceEquipment {
    QString name, serial;
    QDate due;  // calibration due date; invalid when not entered
};

struct StationSettings {
    QString station;       // empty: the machine's host name
    QString operatorName;  // empty: the user logged in
    std::optional<double> roomTemperatureC;
    std::array<ReferenceEquipment, 3> references;  // by ReferenceRole
    ReferenceEquipment& Reference(ReferenceRole r) { return references[static_cast<int>(r)]; }
    const ReferenceEquipment& Reference(ReferenceRole r) const {
        return references[static_cast<int>(r)];
    }
};

// "转台", "温箱", "电流表(4-20 mA)": the name the certificate's CSV keys are made of, Chinese
// whatever the interface's language.
QString ReferenceRoleText(ReferenceRole role);
// The same name in the interface's language, for windows and the printed certificate.
QString ReferenceRoleCaption(ReferenceRole role);
// The settings key of a role: "turntable", "chamber", "meter".
QString ReferenceRoleKey(ReferenceRole role);

StationSettings LoadStationSettings(QSettings& settings);
void SaveStationSettings(QSettings& settings, const StationSettings& station);

// The station's name as the certificate gives it: the one entered, else the host name.
QString StationName(const StationSettings& station);
// The operator: the one entered, else the user logged in to the system.
QString OperatorName(const StationSettings& station);

// On `day`, a reference whose due date has passed (the due date itself still counts as
// valid); one without a due date is not taken as expired.
bool ReferenceExpired(const ReferenceEquipment& reference, const QDate& day);

}  // namespace tiltlink::ui
