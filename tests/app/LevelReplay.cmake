# Plays one level through the game executable: a fresh data folder, the
# tester's --level option, the level's replay (the home book, the level's
# card, then the level itself), and the check of what the run saved and sent.
# Run with -DGAME -DCHECK -DLEVEL -DREPLAY -DSERVICES -DWORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${GAME}" --headless --level ${LEVEL} --replay "${REPLAY}" --data "${WORK}"
                        --services "${SERVICES}" --quit-after-replay 4 --seconds 240
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(WRITE "${WORK}/game.out" "${out}")
file(WRITE "${WORK}/game.err" "${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}: the game exited with ${rc}\n${out}\n${err}")
endif()
execute_process(COMMAND "${CHECK}" "${WORK}" ${LEVEL} RESULT_VARIABLE rc OUTPUT_VARIABLE cout ERROR_VARIABLE cerr)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}: not won as expected\n${cerr}\n--- game output ---\n${out}\n${err}")
endif()
message(STATUS "${cout}")
