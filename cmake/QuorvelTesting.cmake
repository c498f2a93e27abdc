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

# Links quorvel_warnings into every library and program defined in dir and below.
function(quorvel_use_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_link_libraries(${t} PRIVATE quorvel_warnings)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    quorvel_use_warnings(${sub})
  endforeach()
endfunction()
