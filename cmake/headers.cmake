# Each library's headers are reached only by those that link it. Sources
# include by path from the top ("platform/screen.h"); a folder's include root
# lives in the build tree and holds nothing but a link of that name to the
# folder, so a target that does not link a library cannot see its headers.

# zyr_header_root(FOLDER VAR): sets VAR to the include root of FOLDER
# ("platform", "tools/zyrdata").
function(zyr_header_root folder var)
  string(REPLACE "/" "_" key ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${key})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  set(${var} ${root} PARENT_SCOPE)
endfunction()

# zyr_headers(TARGET SCOPE FOLDER): TARGET includes "FOLDER/x.h"; with PUBLIC
# (or INTERFACE) so do the targets that link it.
function(zyr_headers target scope folder)
  zyr_header_root(${folder} root)
  target_include_directories(${target} ${scope} ${root})
endfunction()
