# The interface's translations: every translations/tiltlink_<area>_en.ts is compiled by lrelease
# at build time and embedded in tiltlink_i18n under :/i18n/ (the program carries them, nothing
# is installed beside it). Chinese is the source language, so it needs no file. A new .ts file
# is picked up at the next build; none at all is fine (the English interface is then Chinese).
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

file(GLOB TILTLINK_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/tiltlink_*_en.ts)
list(SORT TILTLINK_TS_FILES)

# tiltlink_embed_translations(target): the .qm files of every .ts, as resources of target.
function(tiltlink_embed_translations target)
  set(qm_files)
  set(qm_dir ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  file(MAKE_DIRECTORY ${qm_dir})
  foreach(ts ${TILTLINK_TS_FILES})
    get_filename_component(base ${ts} NAME_WLE)
    set(qm ${qm_dir}/${base}.qm)
    add_custom_command(OUTPUT ${qm}
                       COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
                       DEPENDS ${ts} Qt6::lrelease
                       COMMENT "lrelease ${base}.ts"
                       VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  if(qm_files)
    qt_add_resources(${target} tiltlink_translations PREFIX /i18n BASE ${qm_dir} FILES ${qm_files})
  endif()
endfunction()
