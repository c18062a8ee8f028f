# The layers as a test: for each library, a header of a layer it must not
# use is not found with the include directories its own sources compile with
# (its own root and those of what it links), while a header it may use is.
# ctest -R '^Layers\.' runs them.

# zyr_layer_check(TARGET ALLOWED FORBIDDEN...): one test per forbidden header.
function(zyr_layer_check target allowed)
  foreach(forbidden ${ARGN})
    string(REGEX REPLACE "/.*" "" layer ${forbidden})
    add_test(NAME Layers.${target}_without_${layer}
             COMMAND ${CMAKE_SOURCE_DIR}/cmake/check-include ${CMAKE_CXX_COMPILER}
                     "$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,:>"
                     ${allowed} ${forbidden})
  endforeach()
endfunction()

zyr_layer_check(io io/status.h formats/field.h codecs/pcx.h platform/screen.h ui/host.h)
zyr_layer_check(codecs io/file_io.h formats/field.h platform/screen.h ui/host.h)
zyr_layer_check(formats io/file_io.h codecs/pcx.h platform/screen.h ui/host.h)
zyr_layer_check(platform io/file_io.h formats/field.h ui/host.h)
zyr_layer_check(ui platform/screen.h teamedit/state.h statskeep/rldata.h filetool/store.h)
zyr_layer_check(filetool formats/field.h platform/screen.h ui/host.h)
