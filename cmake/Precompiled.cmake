# Precompiled headers and the fuzzers' coverage, given to every target once all folders are added.
#
# Two headers are compiled once per build: cmake/Precompiled.h for the programs and libraries, and
# cmake/PrecompiledTests.h (the same set and the test frameworks) for the test programs and the test
# support. Every other target reuses one of them, so the Qt and standard library headers are
# parsed twice per build instead of once per unit. A reused header must be made with the flags of the
# units that use it (the sanitizers, -fPIC), which is why the two are made by targets that link what the
# suite's libraries link.
#
# With VELMORA_FUZZ the libraries and programs are instrumented for libFuzzer's coverage; the test
# programs are not, since nothing fuzzes them and the instrumentation would only slow their build.

option(VELMORA_PCH "Compile the common headers once per build" ON)

function(velmora_targets_below out dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    velmora_targets_below(below ${sub})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(velmora_precompile)
  find_package(Qt6 REQUIRED COMPONENTS PrintSupport Test)
  set(side_libs Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::PrintSupport Qt6::Sql)
  # Qt Test's own target defines the folder of each test program, which a shared header cannot hold:
  # only its headers' folders are taken.
  set(test_libs ${side_libs} Qt6::Test GTest::gtest GTest::gmock)
  if(VELMORA_PCH)
    add_library(velmora_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/Precompiled.cpp)
    target_link_libraries(velmora_pch PRIVATE ${side_libs})
    target_precompile_headers(velmora_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/Precompiled.h)
    add_library(velmora_pch_tests OBJECT ${CMAKE_SOURCE_DIR}/cmake/Precompiled.cpp)
    target_link_libraries(velmora_pch_tests PRIVATE ${side_libs} GTest::gtest GTest::gmock)
    target_include_directories(velmora_pch_tests SYSTEM PRIVATE
                               $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_precompile_headers(velmora_pch_tests PRIVATE ${CMAKE_SOURCE_DIR}/cmake/PrecompiledTests.h)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # Without the time stamps the compiler cache can hand back a header made by an earlier build.
      target_compile_options(velmora_pch PRIVATE -Xclang -fno-pch-timestamp)
      target_compile_options(velmora_pch_tests PRIVATE -Xclang -fno-pch-timestamp)
    endif()
    if(VELMORA_FUZZ)
      target_compile_options(velmora_pch PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endif()

  # The headers' folders, read here where the imported targets are known.
  foreach(pch IN ITEMS velmora_pch velmora_pch_tests)
    set(${pch}_includes "")
  endforeach()
  foreach(lib IN LISTS test_libs)
    get_target_property(dirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
    if(dirs)
      list(APPEND velmora_pch_tests_includes ${dirs})
      if(lib IN_LIST side_libs)
        list(APPEND velmora_pch_includes ${dirs})
      endif()
    endif()
  endforeach()

  velmora_targets_below(targets ${CMAKE_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target MATCHES "^velmora_pch")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    if(dir MATCHES "^${CMAKE_SOURCE_DIR}/tests(/|$)")
      set(pch velmora_pch_tests)
    else()
      set(pch velmora_pch)
      if(VELMORA_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
      endif()
    endif()
    if(VELMORA_PCH)
      target_precompile_headers(${target} REUSE_FROM ${pch})
      # The compiler cache reads each unit through the preprocessor, which opens the headers themselves:
      # every unit must find all of them, including those of a library it does not link.
      target_include_directories(${target} SYSTEM PRIVATE ${${pch}_includes})
    endif()
  endforeach()
endfunction()
