# Every target of ours builds with warnings as errors.
function(marwick_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX,C>:-Wall -Wextra -Wpedantic -Werror -Wshadow -Wno-missing-field-initializers>)
endfunction()
