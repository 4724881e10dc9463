# velmora_tests(<folder-name> LIBS <libs...>): every test_*.cpp in the calling folder becomes one test
# program linked with the given libraries, GoogleTest and the shared test support.
function(velmora_tests prefix)
  cmake_parse_arguments(VT "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${VT_LIBS} velmora_test_support GTest::gtest GTest::gmock)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
