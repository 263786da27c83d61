# Packs the demo's data folders with the game's own pack builder and puts the
# window cursor pictures beside the executable.
#   cmake -DGAME=<morvantide2> -DSOURCE=<data/demo> -DOUTPUT=<pack folder> -DHOME_DIR=<scratch> -P pack-demo.cmake
foreach(var GAME SOURCE OUTPUT HOME_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "pack-demo.cmake needs -D${var}=...")
  endif()
endforeach()

get_filename_component(game_dir "${GAME}" DIRECTORY)
file(REMOVE_RECURSE "${game_dir}/cursors")
file(COPY "${SOURCE}/cursors" DESTINATION "${game_dir}")

file(REMOVE_RECURSE "${OUTPUT}" "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
# A private home keeps the build's run away from the player's settings, logs
# and single-instance lock; no window or sound device is needed to pack.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env
          "HOME=${HOME_DIR}" "XDG_DATA_HOME=${HOME_DIR}/share" "XDG_CONFIG_HOME=${HOME_DIR}/config"
          SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0
          "${GAME}" -pack -o "${OUTPUT}"
  WORKING_DIRECTORY "${SOURCE}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
# A packing run ends with exit code 1.
if(NOT result EQUAL 1 OR NOT EXISTS "${OUTPUT}/data")
  message(FATAL_ERROR "Packing the demo failed (exit ${result}):\n${output}")
endif()
# The start location of a new game is read beside the packs.
file(COPY "${SOURCE}/startup.txt" DESTINATION "${OUTPUT}")
file(TOUCH "${OUTPUT}/packed.stamp")
