# Where an installed program keeps its parts (cmake --install): the programs in one
# folder of their own, since the main program finds its companions beside it, with
# a link to the main program in bin/; the shared libraries in a folder of their
# own; the help pages and sounds under share/. The desktop entry and the icon go
# where the desktop's menu looks for them (resources/CMakeLists.txt).
set(ZARMETI_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/zarmeti)
set(ZARMETI_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR}/zarmeti)
set(ZARMETI_DATA_DIR ${CMAKE_INSTALL_DATADIR}/zarmeti)
file(RELATIVE_PATH ZARMETI_LIBRARIES_FROM_PROGRAMS
  ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zarmeti ${CMAKE_INSTALL_FULL_LIBDIR}/zarmeti)
file(RELATIVE_PATH ZARMETI_DATA_FROM_PROGRAMS
  ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zarmeti ${CMAKE_INSTALL_FULL_DATADIR}/zarmeti)

# zarmeti_install_program(<target>)
# Installs a program into the programs' folder, where it finds the shared libraries.
function(zarmeti_install_program TARGET)
  set_target_properties(${TARGET} PROPERTIES INSTALL_RPATH "$ORIGIN/${ZARMETI_LIBRARIES_FROM_PROGRAMS}")
  install(TARGETS ${TARGET} RUNTIME DESTINATION ${ZARMETI_PROGRAM_DIR})
endfunction()

# What most files include, precompiled: parsing these headers is most of the time of
# compiling a window or a test file. There are three kinds: the window libraries', the
# widget tests' and the other tests'.
set(ZARMETI_PCH_library <QApplication> <QComboBox> <QLabel> <QLineEdit> <QMdiArea>
    <QMdiSubWindow> <QPushButton> <QString> <QTimer> <QWidget> <cmath> <string> <vector>)
set(ZARMETI_PCH_tests <gtest/gtest.h> <cmath> <functional> <string> <vector>)
set(ZARMETI_PCH_widget_tests ${ZARMETI_PCH_tests} ${ZARMETI_PCH_library})

# g++ and Clang take a precompiled header made for another target where the macros
# that its headers test are the same (none of these tests which Qt modules a target
# links, nor a library's export macro), and writing one costs about as much as several
# files' parsing: the targets of a kind share one, made by a target of its own
# (zarmeti_pch_<kind>, testing/CMakeLists.txt). Clang refuses one made without the
# coverage instrumentation of a library that a fuzzer takes (zarmeti_add_fuzzer): such
# a library of three files or more makes its own.
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  set(ZARMETI_SHARED_PCH ON)
else()
  set(ZARMETI_SHARED_PCH OFF)
endif()

# zarmeti_precompile(<target> <kind>)
# By the number of files the target compiles. Called at the end of the folder's list
# file, when the target's files and options are final.
function(zarmeti_precompile TARGET KIND)
  get_target_property(sources ${TARGET} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(files 0)
  foreach(source IN LISTS sources)
    get_source_file_property(included ${source} HEADER_FILE_ONLY)
    if(NOT included)
      math(EXPR files "${files} + 1")
    endif()
  endforeach()
  get_target_property(options ${TARGET} COMPILE_OPTIONS)
  if(ZARMETI_SHARED_PCH AND files GREATER_EQUAL 2 AND NOT "-fsanitize=fuzzer-no-link" IN_LIST options)
    target_precompile_headers(${TARGET} REUSE_FROM zarmeti_pch_${KIND})
  elseif(files GREATER_EQUAL 3)
    target_precompile_headers(${TARGET} PRIVATE ${ZARMETI_PCH_${KIND}})
  endif()
endfunction()

# Test files are compiled a few to a compile: each test file alone parses the same
# headers and instantiates the same templates (GoogleTest's, Qt's, Eigen's) as its
# neighbours, which costs more than its own checks. ZARMETI_TESTS_PER_COMPILE=1 compiles
# each file alone (quicker to rebuild one edited file).
set(ZARMETI_TESTS_PER_COMPILE 8 CACHE STRING "How many test files one compile of a test program takes")

# zarmeti_compile_tests_together(<target> <kind>)
# Replaces a test program's files by files of the build that include them, up to
# ZARMETI_TESTS_PER_COMPILE each, by their paths in the source tree (the same text in
# every clone, so that a compiler cache shared by clones still matches). A file with
# definitions or options of its own, or marked SKIP_UNITY_BUILD_INCLUSION, stays alone.
# Then the precompiled header of the kind, by the number of compiles that are left.
function(zarmeti_compile_tests_together TARGET KIND)
  get_target_property(sources ${TARGET} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(alone "")
  set(together "")
  foreach(source IN LISTS sources)
    get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
    get_source_file_property(options ${source} COMPILE_OPTIONS)
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(definitions OR options OR skip OR ZARMETI_TESTS_PER_COMPILE LESS_EQUAL 1)
      list(APPEND alone ${source})
    else()
      list(APPEND together ${source})
    endif()
  endforeach()
  list(LENGTH together count)
  if(count GREATER 1)
    set_source_files_properties(${together} PROPERTIES HEADER_FILE_ONLY ON)
    # Neighbours in name order (often tests of one subject) in batches as even as the
    # limit allows, so that no compile is left with a single file.
    math(EXPR batches "(${count} + ${ZARMETI_TESTS_PER_COMPILE} - 1) / ${ZARMETI_TESTS_PER_COMPILE}")
    math(EXPR last "${batches} - 1")
    foreach(batch RANGE ${last})
      math(EXPR first "${batch} * ${count} / ${batches}")
      math(EXPR end "(${batch} + 1) * ${count} / ${batches} - 1")
      set(text "")
      foreach(index RANGE ${first} ${end})
        list(GET together ${index} source)
        file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${source})
        string(APPEND text "#include \"${path}\"\n")
      endforeach()
      set(file ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_batches/batch_${batch}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "${text}")
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # g++ takes an included file for a header, and a test class derived from a
        # fixture in an unnamed namespace of a header for a fault: here it is not one.
        set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
      endif()
      target_sources(${TARGET} PRIVATE ${file})
    endforeach()
  endif()
  zarmeti_precompile(${TARGET} ${KIND})
endfunction()

# zarmeti_add_tests(NAME <exe> SOURCES <files...> LIBS <targets...> [WIDGETS])
# Builds one GoogleTest executable and registers each of its tests with ctest.
# WIDGETS links the Qt test main (a QApplication on the offscreen platform, and
# testing/test_scope.h); otherwise GoogleTest's own main is used. Every test program
# links zarmeti_test_support (testing/greek_locale.h).
function(zarmeti_add_tests)
  cmake_parse_arguments(T "WIDGETS" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE zarmeti_test_support zarmeti_test_home)
  if(T_WIDGETS)
    target_link_libraries(${T_NAME} PRIVATE zarmeti_test_main ${T_LIBS})
    set(kind widget_tests)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${T_LIBS})
    set(kind tests)
  endif()
  # At the end of the calling folder's list file, which may still give a test file
  # definitions of its own (a deferred call reads its arguments when it runs: they are
  # written in here now).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL zarmeti_compile_tests_together ${T_NAME} ${kind})")
  # A test's own code is checks, not computation (what it checks is built as the
  # program is): unoptimised, it compiles in about half the time.
  target_compile_options(${T_NAME} PRIVATE -O0)
  # The suites that need an X server (named ...OnX11) run under xvfb-run through
  # tests of their own (zarmeti_x11_suite), not once more here to be skipped.
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "-*OnX11.*"
    # One value each: a list would lose its ";" on the way to the discovered tests.
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen ENVIRONMENT_MODIFICATION LC_ALL=set:C.UTF-8
               TIMEOUT 300)
endfunction()

# zarmeti_add_benchmark(NAME <exe> SOURCES <files...> LIBS <targets...> [WIDGETS])
# Benchmarks are built with the project but never run by ctest. WIDGETS links the
# Qt benchmark main (testing/qt_benchmark_main.cpp: a QApplication on the offscreen
# platform); otherwise Google Benchmark's own main is used.
function(zarmeti_add_benchmark)
  cmake_parse_arguments(B "WIDGETS" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT ZARMETI_BENCHMARKS OR NOT benchmark_FOUND OR NOT B_SOURCES)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  if(B_WIDGETS)
    target_link_libraries(${B_NAME} PRIVATE zarmeti_benchmark_main ${B_LIBS})
  else()
    target_link_libraries(${B_NAME} PRIVATE benchmark::benchmark benchmark::benchmark_main ${B_LIBS})
  endif()
endfunction()

# zarmeti_shared_library(<target>)
# Symbols are hidden by default (CMAKE_CXX_VISIBILITY_PRESET): a shared library
# exports what its headers mark with <TARGET>_EXPORT, defined in the generated
# header "<target>_export.h" (upper and lower case of the target's name, e.g.
# TABULON_EXPORT from "tabulon_export.h"). Its file carries the program's version,
# and it is installed with the program.
include(GenerateExportHeader)
function(zarmeti_shared_library TARGET)
  string(TOLOWER ${TARGET} lower)
  set(dir ${CMAKE_BINARY_DIR}/exports)
  generate_export_header(${TARGET} EXPORT_FILE_NAME ${dir}/${lower}_export.h)
  target_include_directories(${TARGET} PUBLIC ${dir})
  set_target_properties(${TARGET} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${TARGET} LIBRARY DESTINATION ${ZARMETI_LIBRARY_DIR} NAMELINK_SKIP)
endfunction()

# zarmeti_folder_library(<name> STATIC|SHARED [PUBLIC_LIBS ...] [LIBS ...] [TEST_LIBS ...]
#                        [EXCLUDE <files>...] [WIDGET_TESTS])
# One library from the sources of the calling folder (*.cpp, *.h; main.cpp, and the
# files named after EXCLUDE, are left for another target of the folder), its tests
# from tests/*.cpp as <name>_tests and its benchmarks from benchmarks/*.cpp as
# <name>_bench (WIDGET_TESTS gives both the Qt main). Sources are globbed so that a
# new file needs no change here. A folder without sources yet gives an interface
# library, so that targets that link it still build. A shared library gets the
# program's version and an export header (zarmeti_shared_library). PUBLIC_LIBS are
# what the library's own headers include, and so what every target that includes them
# needs too; LIBS are what only its sources use, linked privately, so that a target
# reaches a library only by linking it itself (a static library's private links still
# come along to the final link). The tests and benchmarks link the library and
# TEST_LIBS: whatever else of the library's they include goes there. Every target of
# these helpers adds the source root to its own include path.
function(zarmeti_folder_library NAME TYPE)
  cmake_parse_arguments(L "WIDGET_TESTS" "" "PUBLIC_LIBS;LIBS;TEST_LIBS;EXCLUDE" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  list(TRANSFORM L_EXCLUDE PREPEND ${dir}/)
  file(GLOB src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER src EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER src EXCLUDE REGEX "\\.h$")
  if(L_EXCLUDE)
    list(REMOVE_ITEM src ${L_EXCLUDE})
  endif()
  if(src)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    if(L_EXCLUDE)
      list(REMOVE_ITEM headers ${L_EXCLUDE})
    endif()
    add_library(${NAME} ${TYPE} ${src} ${headers})
    target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${NAME} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_LIBS})
    if("Qt6::Widgets" IN_LIST L_LIBS OR "Qt6::Widgets" IN_LIST L_PUBLIC_LIBS)
      cmake_language(EVAL CODE "cmake_language(DEFER CALL zarmeti_precompile ${NAME} library)")
    endif()
    if(TYPE STREQUAL "SHARED")
      zarmeti_shared_library(${NAME})
    endif()
  else()
    add_library(${NAME} INTERFACE)
    target_include_directories(${NAME} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${NAME} INTERFACE ${L_PUBLIC_LIBS} ${L_LIBS})
  endif()
  # Tests and benchmarks of a folder of widgets run on the Qt main.
  set(widgets "")
  if(L_WIDGET_TESTS)
    set(widgets WIDGETS)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp ${dir}/tests/*.h)
  if(tests)
    zarmeti_add_tests(NAME ${NAME}_tests SOURCES ${tests} LIBS ${NAME} ${L_TEST_LIBS} ${widgets})
  endif()
  file(GLOB benches CONFIGURE_DEPENDS ${dir}/benchmarks/*.cpp)
  zarmeti_add_benchmark(NAME ${NAME}_bench SOURCES ${benches} LIBS ${NAME} ${L_TEST_LIBS} ${widgets})
endfunction()

# zarmeti_add_fuzzer(NAME <exe> SOURCES <files...> LIBS <targets...> SEEDS <folder>)
# A libFuzzer program over one reader (its source defines LLVMFuzzerTestOneInput),
# built only in the sanitizer build under Clang. The reader libraries it links get
# coverage instrumentation there. ctest runs it once over its seed folder, so every
# seed stays a regression case; scripts/fuzz.sh <exe> [seconds] fuzzes it from there.
function(zarmeti_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;SEEDS" "SOURCES;LIBS" ${ARGN})
  if(NOT ZARMETI_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_include_directories(${F_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  foreach(lib IN LISTS F_LIBS)
    if(TARGET ${lib})
      get_target_property(imported ${lib} IMPORTED)
      get_target_property(type ${lib} TYPE)
      if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
        # Before the end of the folder's list file, where zarmeti_precompile sees it.
        target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
      endif()
    endif()
  endforeach()
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/${F_SEEDS})
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${F_NAME}.seeds "${seeds}")
  add_test(NAME ${F_NAME}_seeds COMMAND ${F_NAME} -runs=0 ${seeds})
  set_tests_properties(${F_NAME}_seeds PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)
endfunction()

# zarmeti_gcc12_library_false_positives(<file>...)
# g++ 12 reports code of its own standard library, inlined at -O2, as writes or reads
# out of bounds, overlapping copies or uninitialised values where nothing of the kind
# happens (GCC bugs 105329, 105562 and 105651: a string + a literal, a string assigned
# a literal, a variant moved). Only the files named here turn these checks off, and
# only under g++ before 13; every other file keeps them. (Clang has no such checks but
# -Warray-bounds, which stays on everywhere.)
function(zarmeti_gcc12_library_false_positives)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS
      -Wno-maybe-uninitialized -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()
