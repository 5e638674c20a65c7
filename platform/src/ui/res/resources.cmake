# Compiles the program's resources (resources/, see resources/README.md) into
# platform_ui_res with Qt's resource system, under ":/vexa/<path>".
# Include it from platform/CMakeLists.txt after the UI object libraries exist.
# The generated source becomes one of platform_ui_res's objects, so the
# resources register themselves whenever the UI library is linked; the loader
# also calls their initialiser (Q_INIT_RESOURCE) before the first lookup.

if(TARGET platform_ui_res)
  set(_vexa_res_root ${PROJECT_SOURCE_DIR}/resources)
  # Folders compiled in; anything else under resources/ (configuration copied
  # beside the program, market files) stays out.
  set(_vexa_res_dirs dialogs menus strings accelerators index images data skin)
  set(_vexa_res_files)
  foreach(_d ${_vexa_res_dirs})
    file(GLOB_RECURSE _f CONFIGURE_DEPENDS LIST_DIRECTORIES false ${_vexa_res_root}/${_d}/*)
    list(APPEND _vexa_res_files ${_f})
  endforeach()
  list(FILTER _vexa_res_files EXCLUDE REGEX "/\\.[^/]*$")
  list(FILTER _vexa_res_files EXCLUDE REGEX "\\.md$")
  list(SORT _vexa_res_files)

  # Folders packed into one zip each at build time and compiled in under a
  # file name of their own, "<folder under resources/>|<compiled name>": the
  # skinned windows' layouts become the "ZIPRES" resource of index/skin_zip.xml.
  set(_vexa_res_zips "duilib|data/skin.zip")
  set(_vexa_res_packed)
  foreach(_z ${_vexa_res_zips})
    string(REPLACE "|" ";" _zp "${_z}")
    list(GET _zp 0 _zsrc)
    list(GET _zp 1 _zname)
    set(_zdir ${_vexa_res_root}/${_zsrc})
    if(NOT IS_DIRECTORY ${_zdir})
      continue()
    endif()
    file(GLOB_RECURSE _zfiles CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${_zdir} ${_zdir}/*)
    list(FILTER _zfiles EXCLUDE REGEX "(^|/)\\.")
    list(FILTER _zfiles EXCLUDE REGEX "\\.md$")
    list(SORT _zfiles)
    set(_zdeps)
    foreach(_zf ${_zfiles})
      list(APPEND _zdeps ${_zdir}/${_zf})
    endforeach()
    set(_zout ${CMAKE_CURRENT_BINARY_DIR}/packed/${_zname})
    get_filename_component(_zoutdir ${_zout} DIRECTORY)
    add_custom_command(OUTPUT ${_zout}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_zoutdir}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${_zout}
      COMMAND ${CMAKE_COMMAND} -E tar cf ${_zout} --format=zip --mtime=2020-01-01 -- ${_zfiles}
      WORKING_DIRECTORY ${_zdir}
      DEPENDS ${_zdeps}
      COMMENT "Packing resources/${_zsrc} into ${_zname}"
      VERBATIM)
    list(APPEND _vexa_res_packed "${_zname}|${_zout}")
  endforeach()

  set(_qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/vexa\">\n")
  foreach(_f ${_vexa_res_files})
    file(RELATIVE_PATH _rel ${_vexa_res_root} ${_f})
    string(REPLACE "&" "&amp;" _rel "${_rel}")
    string(REPLACE "&" "&amp;" _abs "${_f}")
    string(APPEND _qrc "  <file alias=\"${_rel}\">${_abs}</file>\n")
  endforeach()
  foreach(_p ${_vexa_res_packed})
    string(REPLACE "|" ";" _pp "${_p}")
    list(GET _pp 0 _rel)
    list(GET _pp 1 _abs)
    string(APPEND _qrc "  <file alias=\"${_rel}\">${_abs}</file>\n")
  endforeach()
  string(APPEND _qrc "</qresource>\n</RCC>\n")

  # Rewritten only when the list changes, so rcc reruns only when needed.
  set(_qrc_file ${CMAKE_CURRENT_BINARY_DIR}/vexa_resources.qrc)
  set(_old "")
  if(EXISTS ${_qrc_file})
    file(READ ${_qrc_file} _old)
  endif()
  if(NOT _old STREQUAL _qrc)
    file(WRITE ${_qrc_file} "${_qrc}")
  endif()

  qt_add_resources(_vexa_res_sources ${_qrc_file})
  target_sources(platform_ui_res PRIVATE ${_vexa_res_sources})
endif()
