# Fails with a list of the offending lines when a file under src/ or tests/
# includes a folder its layer may not use (see layers.cmake). Run at
# configure time and as the test "include_layers":
#   cmake -DROOT=<source dir> -P cmake/check_layers.cmake
if(NOT ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
include(${ROOT}/cmake/layers.cmake)

set(problems "")
# Checks every file of <dir>: its own folder, <extra> and the folders in <uses> are allowed.
function(check_folder dir own uses extra)
  file(GLOB files ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  set(allowed ${own} ${uses} ${extra})
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" folder "${line}")
      list(FIND allowed ${folder} at)
      if(at EQUAL -1)
        file(RELATIVE_PATH rel ${ROOT} ${f})
        set(problems "${problems}  ${rel}: ${line}  (${own} may include only: ${own} ${uses} ${extra})\n")
      endif()
    endforeach()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

foreach(layer ${VELTRA_LAYERS})
  check_folder(src/${layer} ${layer} "${VELTRA_USES_${layer}}" "")
  # A layer's tests may use what the layer uses, and the shared fakes.
  check_folder(tests/${layer} ${layer} "${VELTRA_USES_${layer}}" testsupport)
endforeach()
check_folder(tests/testsupport testsupport "${VELTRA_USES_testsupport}" "")

if(problems)
  message(FATAL_ERROR "An include reaches a folder its layer may not use "
                      "(layers and what each may use: cmake/layers.cmake):\n${problems}")
endif()
