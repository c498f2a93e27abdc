# quorvel_add_test(NAME SOURCES ... LIBS ... [PLATFORMS platform...] [XVFB] [WM] [PULSE] [HIDDEN_FONTS])
# Builds one test program and runs it once on each platform in PLATFORMS:
#   offscreen  no display at all (the default)
#   x11        under Xvfb (cmake/with-xvfb.sh), for real X11 window management without a window manager
#   wm         under Xvfb with openbox, for real activation and focus
# The first platform's run is the test NAME, every further one NAME_x11 or NAME_wm. XVFB alone
# stands for "PLATFORMS x11", WM (with or without XVFB) for "PLATFORMS wm".
# PULSE runs it against a PulseAudio daemon of its own with a null sink (cmake/with-pulseaudio.sh).
# HIDDEN_FONTS runs the first platform's test a second time (NAME_hiddenfonts) with the machine's
# Liberation Sans hidden.
function(quorvel_add_test name)
  cmake_parse_arguments(T "XVFB;WM;PULSE;HIDDEN_FONTS" "" "SOURCES;LIBS;PLATFORMS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set(platforms ${T_PLATFORMS})
  if(NOT platforms)
    if(T_WM)
      set(platforms wm)
    elseif(T_XVFB)
      set(platforms x11)
    else()
      set(platforms offscreen)
    endif()
  endif()
  set(program $<TARGET_FILE:${name}>)
  if(T_PULSE)
    find_program(PULSEAUDIO pulseaudio REQUIRED)
    find_program(PACTL pactl REQUIRED)
    find_program(PAREC parec REQUIRED)
    set(program ${PROJECT_SOURCE_DIR}/cmake/with-pulseaudio.sh ${program})
  endif()
  list(GET platforms 0 first)
  foreach(platform ${platforms})
    if(platform STREQUAL first)
      set(test ${name})
    else()
      set(test ${name}_${platform})
    endif()
    if(platform STREQUAL "offscreen")
      set(command ${program})
      set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    elseif(platform STREQUAL "x11" OR platform STREQUAL "wm")
      find_program(XVFB Xvfb REQUIRED)
      set(wm)
      if(platform STREQUAL "wm")
        find_program(OPENBOX openbox REQUIRED)
        set(wm ${PROJECT_SOURCE_DIR}/cmake/with-openbox.sh)
      endif()
      # Each run has an X server of its own, so these run side by side with the others.
      set(command ${PROJECT_SOURCE_DIR}/cmake/with-xvfb.sh 1600x1000x24 ${wm} ${program})
      set(props ENVIRONMENT "QT_QPA_PLATFORM=xcb")
    else()
      message(FATAL_ERROR "${name}: unknown platform ${platform} (offscreen, x11 or wm)")
    endif()
    add_test(NAME ${test} COMMAND ${command})
    set_tests_properties(${test} PROPERTIES ${props})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
    if(T_HIDDEN_FONTS AND test STREQUAL name)
      get_test_property(${test} ENVIRONMENT env)
      add_test(NAME ${test}_hiddenfonts COMMAND ${command})
      set_tests_properties(${test}_hiddenfonts PROPERTIES ${props})
      set_tests_properties(${test}_hiddenfonts PROPERTIES ENVIRONMENT
        "${env};FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/cmake/hidden-fonts.conf")
    endif()
  endforeach()
endfunction()

# Links quorvel_warnings into every library and program defined in dir and below.
function(quorvel_use_warnings dir)
  quorvel_tree_targets(${dir} targets)
  foreach(t ${targets})
    target_link_libraries(${t} PRIVATE quorvel_warnings)
  endforeach()
endfunction()
