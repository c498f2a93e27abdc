# quorvel_add_test(NAME SOURCES ... LIBS ... [XVFB] [HIDDEN_FONTS])
# Offscreen by default; XVFB runs the test under xvfb-run for real X11 window management.
# HIDDEN_FONTS runs it a second time (NAME_hiddenfonts) with the machine's Liberation Sans hidden.
function(quorvel_add_test name)
  cmake_parse_arguments(T "XVFB;HIDDEN_FONTS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  if(T_XVFB)
    find_program(XVFB_RUN xvfb-run REQUIRED)
    set(command ${XVFB_RUN} -a -s "-screen 0 1600x1000x24" $<TARGET_FILE:${name}>)
    set(props ENVIRONMENT "QT_QPA_PLATFORM=xcb" RUN_SERIAL TRUE)
  else()
    set(command ${name})
    set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES ${props})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  if(T_HIDDEN_FONTS)
    get_test_property(${name} ENVIRONMENT env)
    add_test(NAME ${name}_hiddenfonts COMMAND ${command})
    set_tests_properties(${name}_hiddenfonts PROPERTIES ${props})
    set_tests_properties(${name}_hiddenfonts PROPERTIES ENVIRONMENT
      "${env};FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/cmake/hidden-fonts.conf")
  endif()
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(quorvel_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
