# Firmware constants: the enabling codes and the write guard that the sensor firmware expects.
# They are cache variables so a build for a sensor with other values can set them with -D.
set(TILTLINK_ENABLE_BAUD 0x90 CACHE STRING "Enabling code in front of the baud-rate operations")
set(TILTLINK_ENABLE_OUTPUT_MODE 0x91 CACHE STRING "Enabling code in front of the output-mode operations")
set(TILTLINK_ENABLE_ADDRESS 0x92 CACHE STRING "Enabling code in front of the address write")
set(TILTLINK_ENABLE_X_REVERSE_ON 0x93 CACHE STRING "Enabling code for setting X reversal")
set(TILTLINK_ENABLE_Y_REVERSE_ON 0x94 CACHE STRING "Enabling code for setting Y reversal")
set(TILTLINK_ENABLE_X_REVERSE_OFF 0x95 CACHE STRING "Enabling code for cancelling X reversal")
set(TILTLINK_ENABLE_Y_REVERSE_OFF 0x96 CACHE STRING "Enabling code for cancelling Y reversal")
set(TILTLINK_ENABLE_PRECISION 0x97 CACHE STRING "Enabling code of the precision download and the zero cancel")
set(TILTLINK_ENABLE_TEMPERATURE 0x98 CACHE STRING "Enabling code of the temperature download and cancel")
set(TILTLINK_ENABLE_ORTHOGONAL 0x99 CACHE STRING "Enabling code of the orthogonal download and cancel")
set(TILTLINK_ENABLE_FACTORY_INFO 0x9A CACHE STRING "Enabling code of the factory information read and write")
set(TILTLINK_ENABLE_CURRENT_LOOP 0x9B CACHE STRING "Enabling code of the 4-20 mA operations")
set(TILTLINK_ENABLE_ANTENNA_ADJUST 0x9C CACHE STRING "Enabling code of the antenna adjustment")
set(TILTLINK_WRITE_GUARD "0x4B, 0x42, 0x34, 0x31, 0x37" CACHE STRING
    "The five guard bytes of every coefficient frame, comma separated")

configure_file(${CMAKE_CURRENT_LIST_DIR}/FirmwareConstants.h.in
               ${CMAKE_BINARY_DIR}/generated/tiltlink/FirmwareConstants.h @ONLY)
add_library(tiltlink_fwconst INTERFACE)
target_include_directories(tiltlink_fwconst INTERFACE ${CMAKE_BINARY_DIR}/generated)
