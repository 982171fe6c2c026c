# What `cmake --install` puts under the prefix and the Debian package made of it
# (scripts/package.sh runs cpack with the DEB generator; the package installs to /usr).
# The programs install themselves in their own folders' CMakeLists; this file adds the desktop
# side: desktop entries, icons, AppStream metainfo, manual pages, the user guide, the
# Debian copyright and changelog, and the udev rule for the station's serial adapters.
include(GNUInstallDirs)

set(_pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(_pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_pkg_out})
set(TILTLINK_MAINTAINER "Tiltlink maintainers <maintainers@users.noreply.c-seed-cefd29e0.example>")

# The release date: the date of the checked-out commit, so a package built twice from one
# commit is the same; the configure day when the tree is no git checkout.
set(_epoch "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(_epoch MATCHES "^[0-9]+$")
  set(ENV{SOURCE_DATE_EPOCH} ${_epoch})
endif()
string(TIMESTAMP TILTLINK_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP TILTLINK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${_saved_epoch}")
set(TILTLINK_VERSION ${PROJECT_VERSION})

# The serial adapters: one list makes the udev rule and the metainfo's hardware entries.
set(_adapters ${_pkg_src}/serial-adapters.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_adapters})
file(STRINGS ${_adapters} _adapter_lines)
set(TILTLINK_ADAPTER_MATCHES "")
set(TILTLINK_MODALIASES "")
set(_seen "")
foreach(_line IN LISTS _adapter_lines)
  string(REGEX REPLACE "#.*" "" _line "${_line}")
  string(STRIP "${_line}" _line)
  if(_line STREQUAL "")
    continue()
  endif()
  if(NOT _line MATCHES "^([0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]):([0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F])[ \t]+([^\"<>&]+)$")
    message(FATAL_ERROR "${_adapters}: not \"vendor:product name\": '${_line}'")
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" _vendor)
  string(TOLOWER "${CMAKE_MATCH_2}" _product)
  string(STRIP "${CMAKE_MATCH_3}" _name)
  if("${_vendor}:${_product}" IN_LIST _seen)
    message(FATAL_ERROR "${_adapters}: ${_vendor}:${_product} is listed twice")
  endif()
  list(APPEND _seen "${_vendor}:${_product}")
  string(APPEND TILTLINK_ADAPTER_MATCHES "# ${_name}\n"
         "ATTRS{idVendor}==\"${_vendor}\", ATTRS{idProduct}==\"${_product}\", "
         "ENV{TILTLINK_ADAPTER}=\"${_name}\"\n")
  string(TOUPPER "${_vendor}" _v)
  string(TOUPPER "${_product}" _p)
  string(APPEND TILTLINK_MODALIASES "    <modalias>usb:v${_v}p${_p}d*</modalias>\n")
endforeach()
if(NOT _seen)
  message(FATAL_ERROR "${_adapters}: no adapter listed")
endif()
string(STRIP "${TILTLINK_MODALIASES}" TILTLINK_MODALIASES)
set(TILTLINK_MODALIASES "    ${TILTLINK_MODALIASES}")
configure_file(${_pkg_src}/60-tiltlink-serial.rules.in ${_pkg_out}/60-tiltlink-serial.rules @ONLY)
set(TILTLINK_APPSTREAM_ID io.github.tiltlink.Tiltlink)
configure_file(${_pkg_src}/tiltlink.metainfo.xml ${_pkg_out}/${TILTLINK_APPSTREAM_ID}.metainfo.xml @ONLY)

# Icons: the SVG as drawn, and PNGs rendered from it at build time.
set(_icon_sizes 16 22 24 32 48 64 128 256)
set(_outputs "")
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(_s IN LISTS _icon_sizes)
    set(_png ${_pkg_out}/icons/${_s}x${_s}/tiltlink.png)
    add_custom_command(OUTPUT ${_png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${_pkg_out}/icons/${_s}x${_s}
                       COMMAND ${RSVG_CONVERT} -w ${_s} -h ${_s} -o ${_png} ${_pkg_src}/tiltlink.svg
                       DEPENDS ${_pkg_src}/tiltlink.svg VERBATIM)
    list(APPEND _outputs ${_png})
    install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_s}x${_s}/apps)
  endforeach()
else()
  message(STATUS "rsvg-convert not found: the PNG icons are left out of the install "
                 "(scripts/install-deps.sh installs librsvg2-bin)")
endif()

# Manual pages and the changelog, compressed the Debian way (gzip -9n: no name, no time).
set(_manpages tiltlink tiltlink-factory tiltlink-sim tiltlink-calc tiltlink-records)
foreach(_m IN LISTS _manpages)
  configure_file(${_pkg_src}/man/${_m}.1 ${_pkg_out}/man/${_m}.1 @ONLY)
  list(APPEND _gz ${_pkg_out}/man/${_m}.1)
endforeach()
configure_file(${_pkg_src}/changelog.in ${_pkg_out}/changelog @ONLY)
list(APPEND _gz ${_pkg_out}/changelog)
foreach(_f IN LISTS _gz)
  add_custom_command(OUTPUT ${_f}.gz COMMAND sh -c "gzip -9nc '${_f}' > '${_f}.gz'"
                     DEPENDS ${_f} VERBATIM)
  list(APPEND _outputs ${_f}.gz)
endforeach()
add_custom_target(tiltlink_package_data ALL DEPENDS ${_outputs})

foreach(_m IN LISTS _manpages)
  install(FILES ${_pkg_out}/man/${_m}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${_pkg_src}/tiltlink.desktop ${_pkg_src}/tiltlink-factory.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg_src}/tiltlink.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${_pkg_out}/${TILTLINK_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_pkg_out}/60-tiltlink-serial.rules DESTINATION lib/udev/rules.d)
install(FILES ${_pkg_src}/copyright ${_pkg_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tiltlink)
# The user guide (Chinese Markdown with its pictures), as much of it as the tree holds.
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/guide)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/guide/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tiltlink/guide)
endif()

# What scripts/package.sh builds before cpack: the installed programs and the files above.
if(NOT TILTLINK_FUZZ)
  add_custom_target(tiltlink_package_inputs)
  add_dependencies(tiltlink_package_inputs tiltlink tiltlink-factory tiltlink-sim tiltlink-calc
                   tiltlink-records tiltlink_package_data)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tiltlink)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tiltlink developers")
set(CPACK_PACKAGE_CONTACT "${TILTLINK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC program for two-axis serial tilt sensors")
set(CPACK_PACKAGE_DESCRIPTION
    "Tiltlink shows the live X and Y angles and the temperature of a\n"
    "two-axis serial tilt sensor (inclinometer) with a bubble level, sends\n"
    "its settings commands and records its readings. The factory edition\n"
    "adds the calibration work flows (precision, orthogonal, temperature,\n"
    "4-20 mA, antenna adjustment) and the station record.\n"
    "The package also holds the sensor simulator, the calculation and\n"
    "station-record command lines, and a udev rule for the station's USB\n"
    "serial adapters.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
