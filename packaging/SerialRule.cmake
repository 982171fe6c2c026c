# Makes the udev rule for the serial adapters of serial-adapters.txt.
# Run as: cmake -DLIST=<serial-adapters.txt> -DTEMPLATE=<rules .in> -DOUT=<rules file> -P SerialRule.cmake
#
# Only the listed adapters are touched: each gets the dialout group, mode 0660, a
# ModemManager ignore mark (ModemManager probes every new serial port with AT commands and may
# hold it for seconds) and a stable name under /dev/tiltlink/: by the adapter's serial number
# when it has one, else by its USB path (CH340 adapters carry no serial number).
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${LIST}" lines)
set(matches "")
set(count 0)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]):([0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F])[ \t]+([^\"]+)$")
    message(FATAL_ERROR "${LIST}: not 'vendor:product name': '${line}'")
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" vendor)
  string(TOLOWER "${CMAKE_MATCH_2}" product)
  set(name "${CMAKE_MATCH_3}")
  string(STRIP "${name}" name)
  if("${vendor}:${product}" IN_LIST seen)
    message(FATAL_ERROR "${LIST}: ${vendor}:${product} is listed twice")
  endif()
  list(APPEND seen "${vendor}:${product}")
  string(APPEND matches
    "# ${name}\n"
    "ATTRS{idVendor}==\"${vendor}\", ATTRS{idProduct}==\"${product}\", ENV{TILTLINK_ADAPTER}=\"${name}\"\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${LIST}: no adapter listed")
endif()

set(TILTLINK_ADAPTER_MATCHES "${matches}")
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
