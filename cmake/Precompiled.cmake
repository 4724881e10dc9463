# Precompiled headers and the fuzzers' coverage, given to every target once all folders are added.
#
# Two headers are compiled once per build: cmake/Precompiled.h for the programs and libraries, and
# cmake/PrecompiledTests.h (the same set and the test frameworks) for the test programs and the test
# support. Every other target reuses one of them, so the Qt and standard library headers are
# parsed twice per build instead of once per unit. A reused header must be made with the flags of the
# units that use it (the sanitizers, -fPIC), which is why the two take their flags from targets that link
# what the suite's libraries link.
#
# With VELMORA_FUZZ the fuzz programs and every library of ours that they link are instrumented for
# libFuzzer's coverage, and built with a third header made with the same instrumentation; the other
# libraries, the programs and the test programs are not, since nothing fuzzes them and the
# instrumentation would only slow their build.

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

# The targets of our own that `target` links, at every depth, `target` itself among them.
function(velmora_linked_targets out target)
  set(found "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(NOT TARGET ${t} OR t IN_LIST found)
      continue()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND found ${t})
    foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${property})
      if(libs)
        list(APPEND todo ${libs})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# With clang the headers are made by cmake/make-pch in a store that every build folder of the machine
# shares (beside the compiler cache), so that a fresh clone's units find in the cache what a build of the
# same sources in another folder left there; each build folder links to its header from pch/.
set(VELMORA_PCH_STORE "" CACHE PATH "Folder of the precompiled headers shared by every build folder")

function(velmora_pch_in_store pch main)
  set(store ${VELMORA_PCH_STORE})
  if(NOT store)
    if(CCACHE_PROGRAM)
      execute_process(COMMAND ${CCACHE_PROGRAM} -k cache_dir OUTPUT_VARIABLE cache_dir
                      OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    endif()
    if(CCACHE_PROGRAM AND NOT failed AND cache_dir)
      set(store ${cache_dir}/velmora-pch)
    else()
      set(store ${CMAKE_BINARY_DIR}/pch/store)
    endif()
  endif()
  set(headers "")
  foreach(h IN ITEMS ${main} ${ARGN})
    list(APPEND headers ${CMAKE_SOURCE_DIR}/cmake/${h})
  endforeach()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(link ${CMAKE_BINARY_DIR}/pch/${pch}.pch)
  set(stamp ${CMAKE_BINARY_DIR}/pch/${pch}.stamp)
  set(defs "$<TARGET_PROPERTY:${pch},COMPILE_DEFINITIONS>")
  # The compiler's own folders stay out of the command, as CMake leaves them out of every other: given
  # again with -isystem they would come before the C library's and break the standard headers.
  set(implicit "")
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" dir "${dir}")
    list(APPEND implicit "${dir}")
  endforeach()
  list(JOIN implicit "|" implicit)
  set(dirs "$<FILTER:$<TARGET_PROPERTY:${pch},INCLUDE_DIRECTORIES>,EXCLUDE,^(${implicit})$>")
  add_custom_command(OUTPUT ${stamp} BYPRODUCTS ${link}
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/make-pch ${store} ${link} ${stamp} ${headers} --
            ${CMAKE_CXX_COMPILER} ${flags} "$<TARGET_PROPERTY:${pch},COMPILE_OPTIONS>"
            "$<$<BOOL:${defs}>:-D$<JOIN:${defs},;-D>>" "$<$<BOOL:${dirs}>:-isystem;$<JOIN:${dirs},;-isystem;>>"
            ${CMAKE_CXX20_STANDARD_COMPILE_OPTION} ${CMAKE_CXX_COMPILE_OPTIONS_PIC}
    DEPENDS ${headers} ${CMAKE_SOURCE_DIR}/cmake/make-pch
    COMMAND_EXPAND_LISTS VERBATIM
    COMMENT "Precompiling ${main}")
  add_custom_target(${pch}_make DEPENDS ${stamp})
  set_target_properties(${pch} PROPERTIES VELMORA_PCH_FILE ${link} VELMORA_PCH_STAMP ${stamp})
endfunction()

# A target's C++ units are compiled with the header of `pch`, and again when it is made anew.
function(velmora_use_pch target pch)
  get_target_property(link ${pch} VELMORA_PCH_FILE)
  if(NOT link)
    target_precompile_headers(${target} REUSE_FROM ${pch})
    return()
  endif()
  get_target_property(stamp ${pch} VELMORA_PCH_STAMP)
  add_dependencies(${target} ${pch}_make)
  target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -include-pch -Xclang ${link}>")
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  list(FILTER sources EXCLUDE REGEX "^\\$<")
  if(sources)
    set_property(SOURCE ${sources} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${stamp})
  endif()
endfunction()

function(velmora_precompile)
  find_package(Qt6 REQUIRED COMPONENTS PrintSupport Test)
  set(side_libs Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::PrintSupport Qt6::Sql)
  # Qt Test's own target defines the folder of each test program, which a shared header cannot hold:
  # only its headers' folders are taken.
  set(test_libs ${side_libs} Qt6::Test GTest::gtest GTest::gmock)
  if(VELMORA_PCH)
    # The two targets only gather the flags that the headers are made with: those of the units that use
    # them (the sanitizers, -fPIC), since the suite's libraries link the same libraries.
    add_library(velmora_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/Precompiled.cpp)
    target_link_libraries(velmora_pch PRIVATE ${side_libs})
    add_library(velmora_pch_tests OBJECT ${CMAKE_SOURCE_DIR}/cmake/Precompiled.cpp)
    target_link_libraries(velmora_pch_tests PRIVATE ${side_libs} GTest::gtest GTest::gmock)
    target_include_directories(velmora_pch_tests SYSTEM PRIVATE
                               $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    set(headers velmora_pch velmora_pch_tests)
    if(VELMORA_FUZZ)
      add_library(velmora_pch_fuzz OBJECT ${CMAKE_SOURCE_DIR}/cmake/Precompiled.cpp)
      target_link_libraries(velmora_pch_fuzz PRIVATE ${side_libs})
      target_compile_options(velmora_pch_fuzz PRIVATE -fsanitize=fuzzer-no-link)
      list(APPEND headers velmora_pch_fuzz)
    endif()
    set_target_properties(${headers} PROPERTIES AUTOMOC OFF)
    foreach(pch IN LISTS headers)
      set(main Precompiled.h)
      set(others "")
      if(pch STREQUAL "velmora_pch_tests")
        set(main PrecompiledTests.h)
        set(others Precompiled.h)
      endif()
      if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        velmora_pch_in_store(${pch} ${main} ${others})
      else()
        target_precompile_headers(${pch} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/${main})
      endif()
    endforeach()
  endif()

  # What the fuzz programs link is what libFuzzer's coverage must see.
  set(fuzzed "")
  if(VELMORA_FUZZ)
    velmora_targets_below(fuzz_targets ${CMAKE_SOURCE_DIR}/fuzz)
    foreach(target IN LISTS fuzz_targets)
      velmora_linked_targets(linked ${target})
      list(APPEND fuzzed ${linked})
    endforeach()
    list(REMOVE_DUPLICATES fuzzed)
  endif()

  # The headers' folders, read here where the imported targets are known.
  foreach(pch IN ITEMS velmora_pch velmora_pch_tests velmora_pch_fuzz)
    set(${pch}_includes "")
  endforeach()
  foreach(lib IN LISTS test_libs)
    get_target_property(dirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
    if(dirs)
      list(APPEND velmora_pch_tests_includes ${dirs})
      if(lib IN_LIST side_libs)
        list(APPEND velmora_pch_includes ${dirs})
        list(APPEND velmora_pch_fuzz_includes ${dirs})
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
      if(target IN_LIST fuzzed)
        set(pch velmora_pch_fuzz)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
      endif()
    endif()
    if(VELMORA_PCH)
      velmora_use_pch(${target} ${pch})
      # The compiler cache reads each unit through the preprocessor, which opens the headers themselves:
      # every unit must find all of them, including those of a library it does not link.
      target_include_directories(${target} SYSTEM PRIVATE ${${pch}_includes})
    endif()
  endforeach()
endfunction()
