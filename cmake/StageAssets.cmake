# cmake -DSOURCE=<assets folder> -DDEST=<packaged folder> -DSKIP=<relative path> -P StageAssets.cmake
# Mirrors the source assets into the packaged layout beside the game, one symbolic link per file,
# so that edits show without a rebuild; build products (SKIP) are written there by their own step.
# Links whose source file is gone are removed.
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(relative IN LISTS files)
  if(relative STREQUAL SKIP)
    continue()
  endif()
  set(link "${DEST}/${relative}")
  if(NOT IS_SYMLINK "${link}")
    get_filename_component(folder "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(CREATE_LINK "${SOURCE}/${relative}" "${link}" SYMBOLIC)
  endif()
endforeach()
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${DEST}/*")
foreach(link IN LISTS staged)
  if(IS_SYMLINK "${link}" AND NOT EXISTS "${link}")
    file(REMOVE "${link}")
  endif()
endforeach()
