# Warning set applied to every target of our own code.
function(vz_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # g++ 12 at -O3 reports std::string concatenation inside libstdc++ as overlapping memcpy
  # (a known false positive of -Wrestrict); it says nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# A Qt-free library: plain C++20, our warnings, no Qt anywhere in its link
# interface, so a Qt header included by mistake fails to compile.
function(vz_qt_free_library target)
  add_library(${target} STATIC ${ARGN})
  vz_warnings(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
