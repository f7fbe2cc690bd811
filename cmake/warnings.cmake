# Warnings and sanitizers are set in one place for every target of the project. Warnings are
# errors where CMAKE_COMPILE_WARNING_AS_ERROR says so (the presets and tools/cross do; a
# distribution's package build does not).
function(shisoku_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 warns falsely inside libstdc++'s std::string assignment at -O2 (GCC PR 105329).
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

if(SHISOKU_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SHISOKU_FUZZ)
  # Coverage for libFuzzer in every target; the fuzz programs link libFuzzer itself.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
