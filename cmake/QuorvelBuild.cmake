# Build speed for every target of the tree, so that targets added anywhere get it unasked.
#
# quorvel_use_precompiled_headers(DIR): most of the compile time of a test program goes into
# parsing Qt's and the standard library's headers. Two precompiled headers, each built once,
# serve every test program, benchmark and test library defined in DIR and below (what links Qt
# Test): the Qt Core one, and one with the widgets too for whatever links Qt Widgets. Neither
# holds Qt Test itself: its headers test macros whose value differs from folder to folder, which
# would make GCC refuse the header. The program's own sources go without: loading a header of
# this size costs GCC about as much as the parsing it saves them. A target whose flags differ from
# the header's (GCC checks them) just parses the headers as before, so the build is the same with
# or without; -DQUORVEL_PCH=OFF builds without, which also shows a missing #include.
option(QUORVEL_PCH "Precompile the Qt and standard headers the sources share" ON)

# quorvel_use_unity_builds(DIR): the program's libraries and programs (what does not link Qt
# Test; a test program is one source anyway) compile their sources in batches of eight, one file
# including the others, so that the headers are parsed once a batch instead of once a file.
# Names in anonymous namespaces must then differ within a target, and a class defined in a source
# must not hold a type of its anonymous namespace (GCC takes an included source for a header); a
# source that cannot follow that is left out with SKIP_UNITY_BUILD_INCLUSION. -DQUORVEL_UNITY=OFF
# compiles each source on its own, which also shows a missing #include.
option(QUORVEL_UNITY "Compile the sources of the program's targets in batches" ON)

# quorvel_use_lean_moc(DIR): moc reads every header a source includes, most of Qt's and of the
# standard library's for a test program, though what it writes for a source depends on nothing
# but the source and the macros defined on the command line: a second or two for each source
# with a meta-object, over forty of them. The tree's targets run it without the include paths,
# which it then skips. A source with a preprocessor condition still gets them, as a macro from
# a header could decide what it declares; -DQUORVEL_LEAN_MOC=OFF gives every source its headers.
option(QUORVEL_LEAN_MOC "Run moc without the include paths on sources without conditions" ON)

set(_quorvel_pch_std <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <memory> <optional>
  <utility> <vector>)

# In OUT every library and program defined in DIR and below.
function(quorvel_tree_targets dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    quorvel_tree_targets(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(quorvel_use_unity_builds dir)
  quorvel_tree_targets(${dir} targets)
  foreach(t ${targets})
    _quorvel_links(${t} Qt6::Test tests)
    if(NOT tests AND NOT t MATCHES "^quorvel_pch_")
      set_target_properties(${t} PROPERTIES UNITY_BUILD ${QUORVEL_UNITY})
    endif()
  endforeach()
endfunction()

function(_quorvel_pch_holder name)
  cmake_parse_arguments(H "" "" "LIBS;HEADERS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Holds the precompiled header ${name}.\n")
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${H_LIBS})
  target_precompile_headers(${name} PRIVATE ${H_HEADERS} ${_quorvel_pch_std})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# True in OUT when TARGET links LIB, directly or through the libraries of the tree.
function(_quorvel_links target lib out)
  get_property(known GLOBAL PROPERTY _quorvel_links_${target}_${lib} SET)
  if(known)
    get_property(result GLOBAL PROPERTY _quorvel_links_${target}_${lib})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set(result OFF)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
  foreach(l IN LISTS libs ilibs)
    if(l STREQUAL lib)
      set(result ON)
    elseif(TARGET ${l})
      get_target_property(imported ${l} IMPORTED)
      if(NOT imported)
        _quorvel_links(${l} ${lib} result)
      endif()
    endif()
    if(result)
      break()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _quorvel_links_${target}_${lib} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(quorvel_use_precompiled_headers dir)
  # The fuzzers' coverage flags differ from target to target, which clang does not forgive.
  if(NOT QUORVEL_PCH OR QUORVEL_FUZZ)
    return()
  endif()
  if(NOT TARGET quorvel_pch_core)
    _quorvel_pch_holder(quorvel_pch_core LIBS Qt6::Core quorvel_warnings HEADERS <QtCore/QtCore>)
    _quorvel_pch_holder(quorvel_pch_widgets LIBS Qt6::Widgets quorvel_warnings HEADERS
      <QtCore/QtCore>
      <QtGui/QAction> <QtGui/QClipboard> <QtGui/QColor> <QtGui/QFont> <QtGui/QGuiApplication>
      <QtGui/QImage> <QtGui/QKeyEvent> <QtGui/QPainter> <QtGui/QPalette> <QtGui/QPixmap>
      <QtGui/QScreen> <QtGui/QWindow>
      <QtWidgets/QApplication> <QtWidgets/QFrame> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
      <QtWidgets/QMainWindow> <QtWidgets/QMdiArea> <QtWidgets/QMdiSubWindow> <QtWidgets/QMenu>
      <QtWidgets/QMenuBar> <QtWidgets/QMessageBox> <QtWidgets/QPushButton> <QtWidgets/QScrollBar>
      <QtWidgets/QStyle> <QtWidgets/QTextEdit> <QtWidgets/QWidget>)
  endif()
  quorvel_tree_targets(${dir} targets)
  foreach(t ${targets})
    if(t MATCHES "^quorvel_pch_")
      continue()
    endif()
    _quorvel_links(${t} Qt6::Test tests)
    if(NOT tests)
      continue()
    endif()
    _quorvel_links(${t} Qt6::Widgets widgets)
    if(widgets)
      target_precompile_headers(${t} REUSE_FROM quorvel_pch_widgets)
    else()
      target_precompile_headers(${t} REUSE_FROM quorvel_pch_core)
    endif()
    # Loading the header costs a second or two: not for the files that need none of it, the
    # embedded resources and the moc collection, which is empty in most targets.
    get_target_property(autogen ${t} AUTOGEN_BUILD_DIR)
    if(NOT autogen)
      get_target_property(bin ${t} BINARY_DIR)
      set(autogen ${bin}/${t}_autogen)
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "(^|/)qrc_[^/]*\\.cpp$")
    set_source_files_properties(${autogen}/mocs_compilation.cpp ${sources} TARGET_DIRECTORY ${t}
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endforeach()
endfunction()

function(quorvel_use_lean_moc dir)
  if(NOT QUORVEL_LEAN_MOC)
    return()
  endif()
  set(wrapper ${CMAKE_BINARY_DIR}/lean-moc)
  file(GENERATE OUTPUT ${wrapper} CONTENT [=[#!/bin/sh
# moc without the include paths, unless a source it is given holds a preprocessor condition
# (cmake/QuorvelBuild.cmake, quorvel_use_lean_moc).
moc='$<TARGET_FILE:Qt6::moc>'
skip=
for a; do
  case $skip$a in
    -o|--include|--dep-file-path|--dep-file-rule-name|-f|-b|-p|-M) skip=1 ;;
    1*) skip= ;;
    -*) ;;
    *) if [ -f "$a" ] && grep -qE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)' "$a"; then
         exec "$moc" "$@"
       fi ;;
  esac
done
for a; do
  shift
  case $a in
    -I*|-F*) ;;
    *) set -- "$@" "$a" ;;
  esac
done
exec "$moc" "$@"
]=] FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  quorvel_tree_targets(${dir} targets)
  foreach(t ${targets})
    get_target_property(automoc ${t} AUTOMOC)
    if(automoc)
      set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
endfunction()
