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
# A parallel run starts the longest tests first, so that none of them runs alone at the end:
# seconds each took with the sanitisers on two cores. ctest goes by its own measurements once a
# run in the build folder made them.
set(QUORVEL_TEST_SECONDS tst_soundserver:98 tst_hostilereading_jpg:75 tst_hostilereading_png:74
  tst_hostilereading_wmf:69 tst_pictureloader:43 tst_backgroundwindow_x11:42 tst_picturereader:40 tst_metafile:38
  tst_robustness:34 tst_reactivation:31 tst_stuckshare:31 tst_backgroundwindow_hiddenfonts:29
  tst_keymeanings_x11:21 tst_backgroundwindow:19 tst_fingerchart_hiddenfonts:18 tst_hostilereading_other:18
  tst_fingerchart:18 tst_textwindows_x11:16 tst_hostilepictures:15 tst_keymeanings_hiddenfonts:13
  tst_keymeanings:12 tst_lineselection_wm:11 tst_sound:10)

# quorvel_test_cost(TEST): its seconds from the list above as its cost, when it is there.
function(quorvel_test_cost test)
  list(FILTER QUORVEL_TEST_SECONDS INCLUDE REGEX "^${test}:")
  if(QUORVEL_TEST_SECONDS)
    string(REPLACE "${test}:" "" seconds "${QUORVEL_TEST_SECONDS}")
    set_tests_properties(${test} PROPERTIES COST ${seconds})
  endif()
endfunction()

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
    quorvel_test_cost(${test})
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
      quorvel_test_cost(${test}_hiddenfonts)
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
