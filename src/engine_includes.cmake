# Fails when a file of the engine (src/platform/) includes a header of the game: the
# engine knows nothing about football. Run by the build (see src/CMakeLists.txt) as
#   cmake -DSRC=<src> -DGAME_DIRS="core|team|..." -DSTAMP=<file> -P engine_includes.cmake
file(GLOB_RECURSE files ${SRC}/platform/*.h ${SRC}/platform/*.cpp)
set(game "${GAME_DIRS}")
set(found "")
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${game})/")
  foreach(line ${lines})
    file(RELATIVE_PATH rel ${SRC}/.. ${f})
    string(STRIP "${line}" line)
    string(APPEND found "  ${rel}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "The engine (src/platform/) must not include the game's headers:\n${found}")
endif()
file(TOUCH ${STAMP})
