# velmora_tests(<folder-name> LIBS <libs...>): the folder's test_*.cpp files are linked into one test program,
# <folder-name>_tests, with the given libraries, GoogleTest and the shared test support. Each file stays a
# test of its own, <folder-name>_<file>, that runs only the tests written in that file, under the name a
# program of its own would have had (the name its settings and data folders are kept under). Each file's
# unit is an object library of that name too, so that a folder's settings for one test (definitions,
# dependencies, libraries) name it as they would a program. One program a folder is linked once where a
# program a file was linked some three hundred times, and only a file that declares a Qt object is given
# to Qt's meta-object compiler.
function(velmora_tests prefix)
  cmake_parse_arguments(VT "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  set(libs ${VT_LIBS} velmora_test_support GTest::gtest GTest::gmock)
  set(program ${prefix}_tests)
  add_executable(${program})
  target_link_libraries(${program} PRIVATE ${libs})
  set_target_properties(${program} PROPERTIES AUTOMOC OFF)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_library(${target} OBJECT ${src})
    target_link_libraries(${target} PRIVATE ${libs})
    file(STRINGS ${src} objects REGEX "Q_OBJECT|Q_GADGET")
    if(NOT objects)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
    target_link_libraries(${program} PRIVATE ${target})
    set(command $<TARGET_FILE:${program}> --tests-of=${name}.cpp --program-name=${target})
    if(VELMORA_SANITIZE)
      add_test(NAME ${target} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/run-test ${command})
    else()
      add_test(NAME ${target} COMMAND ${command})
    endif()
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
