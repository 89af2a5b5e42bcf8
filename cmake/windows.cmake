# The Windows screen saver 妖怪1.SCR: one GUI program with the C++ runtime linked in, so it needs nothing
# but the system's own DLLs; the pictures and the icon travel as resources. Included from the top-level
# CMakeLists.txt when cross-building with cmake/mingw-*.cmake; tests and benchmarks are Linux-side.
enable_language(RC)

set(YOKAI_ASSETS_DIR ${CMAKE_SOURCE_DIR}/assets CACHE PATH "Where the stored pictures are")

# The pictures as RCDATA 100 + slot in catalogue order, and the program icon.
function(yokai_write_asset_rc out_file assets_dir)
  list(LENGTH YOKAI_PICTURES count)
  if(NOT count EQUAL 70)
    message(FATAL_ERROR "expected 70 pictures, the list has ${count}")
  endif()
  set(lines "")
  set(deps "")
  set(slot 0)
  foreach(rel IN LISTS YOKAI_PICTURES)
    set(path "${assets_dir}/${rel}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "missing picture ${path}: run 'make art'")
    endif()
    math(EXPR id "100 + ${slot}")
    string(APPEND lines "${id} RCDATA \"${path}\"\n")
    list(APPEND deps "${path}")
    math(EXPR slot "${slot} + 1")
  endforeach()
  set(icon "${assets_dir}/${YOKAI_ICON}")
  if(NOT EXISTS "${icon}")
    message(FATAL_ERROR "missing icon ${icon}: run 'make art'")
  endif()
  list(APPEND deps "${icon}")
  file(WRITE "${out_file}.tmp"
"// Generated from cmake/assets.cmake: the program icon and the 70 pictures (RCDATA 100 + slot).
YK_IDI_PROGRAM ICON \"${icon}\"
${lines}")
  file(COPY_FILE "${out_file}.tmp" "${out_file}" ONLY_IF_DIFFERENT)
  set(YOKAI_ASSET_DEPS "${deps}" PARENT_SCOPE)
endfunction()

yokai_write_asset_rc(${CMAKE_BINARY_DIR}/generated/yokai1_assets.rc ${YOKAI_ASSETS_DIR})
set_source_files_properties(platform/win/yokai1.rc PROPERTIES OBJECT_DEPENDS
  "${YOKAI_ASSET_DEPS};${CMAKE_BINARY_DIR}/generated/yokai1_assets.rc;${CMAKE_SOURCE_DIR}/platform/win/resource_ids.h")

add_executable(yokai1 WIN32
  platform/win/entry.cpp platform/win/process.cpp platform/win/text.cpp
  platform/win/stage_window.cpp platform/win/dialog_window.cpp
  platform/win/yokai1.rc)
set_target_properties(yokai1 PROPERTIES OUTPUT_NAME "妖怪1" SUFFIX ".SCR")
target_include_directories(yokai1 PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
target_compile_options(yokai1 PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${YOKAI_WARNINGS} -municode>)
# No link time stamp: the same sources give the same file.
target_link_options(yokai1 PRIVATE -municode -static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp
                    $<$<CONFIG:Release>:-s>)
target_link_libraries(yokai1 PRIVATE yk_core)

# GCC 12 for mingw-w64 warns of a memcpy overlap inside std::string's own code (a known false positive
# of -Wrestrict); it is not ours to fix and would bury real warnings.
target_compile_options(yk_core PRIVATE -Wno-restrict)

# The test build: the same program with the hooks of platform/win/test_build.h compiled in (a creation
# call failed on request, a shorter timer, counted GDI objects). Only the Wine tests run it; it is never
# shipped, and the 64-bit one is the one they run.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  get_target_property(yokai_core_sources yk_core SOURCES)
  get_target_property(yokai_win_sources yokai1 SOURCES)
  add_executable(yokai1-test WIN32 ${yokai_core_sources} ${yokai_win_sources})
  set_target_properties(yokai1-test PROPERTIES SUFFIX ".SCR")
  target_compile_definitions(yokai1-test PRIVATE YOKAI_TEST_BUILD)
  target_include_directories(yokai1-test PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(yokai1-test PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${YOKAI_WARNINGS} -municode -Wno-restrict>)
  target_link_options(yokai1-test PRIVATE -municode -static -static-libgcc -static-libstdc++)
endif()
