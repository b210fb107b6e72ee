# The game executable's options: a bad replay file stops it with exit code 2
# and an error naming the file and line; a good one plays; --notifications
# lists the data folder's notifications and exits 0. Run with -DGAME=<game>
# -DWORK=<scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/bad.txt" "0.1s press 10 10\n0.2s jump 3\n")
file(WRITE "${WORK}/ok.txt" "0.05s press 10 10\n0.1s release\n")

execute_process(COMMAND "${GAME}" --headless --frames 5 --data "${WORK}" --replay "${WORK}/bad.txt"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "bad replay: exit code ${rc}, expected 2\n${err}")
endif()
if(NOT err MATCHES "bad\\.txt' line 2")
  message(FATAL_ERROR "bad replay: no error naming the file and line 2:\n${err}")
endif()

execute_process(COMMAND "${GAME}" --headless --frames 5 --data "${WORK}" --replay "${WORK}/missing.txt"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "missing\\.txt")
  message(FATAL_ERROR "missing replay: exit code ${rc}, expected 2 naming the file\n${err}")
endif()

# A folder given as the replay file is refused and said to be one.
file(MAKE_DIRECTORY "${WORK}/replays")
execute_process(COMMAND "${GAME}" --headless --frames 5 --data "${WORK}" --replay "${WORK}/replays"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "replays'.*is a directory")
  message(FATAL_ERROR "folder as replay: exit code ${rc}, expected 2 saying it is a directory\n${err}")
endif()

# SIGTERM ends the run in order: what changed is saved. The signal comes
# while the game loads or plays, depending on how busy the machine is.
execute_process(COMMAND timeout --preserve-status -s TERM 4 "${GAME}" --headless --seconds 100000 --data "${WORK}/term"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/term/playerprefs.json")
  message(FATAL_ERROR "SIGTERM: exit code ${rc} or no store saved in the data folder\n${out}\n${err}")
endif()

execute_process(COMMAND "${GAME}" --headless --frames 12 --data "${WORK}" --replay "${WORK}/ok.txt"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "ran 12 frames")
  message(FATAL_ERROR "good replay: exit code ${rc}\n${out}\n${err}")
endif()

execute_process(COMMAND "${GAME}" --data "${WORK}" --notifications RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out STREQUAL "" OR out MATCHES "ran [0-9]+ frames")
  message(FATAL_ERROR "--notifications: exit code ${rc}, output '${out}'\n${err}")
endif()

# --sdk-report prints the integration report and exits: on a data folder
# without the services file and an assets folder without the requirement
# list, the files show as missing and no library rows follow.
file(MAKE_DIRECTORY "${WORK}/report/assets/Data")
execute_process(COMMAND "${GAME}" --sdk-report --data "${WORK}/report/data" --assets "${WORK}/report/assets"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Services file: missing \\(services\\.json\\): MISSING"
   OR NOT out MATCHES "\n  mediationSdkKey: MISSING" OR out MATCHES "AppLovin MAX" OR out MATCHES "ran [0-9]+ frames"
   OR NOT err MATCHES "requirement list \"Sdk/RequiredLibs\" is not in the assets"
   OR NOT EXISTS "${WORK}/report/data/sdk-inspector-report.txt")
  message(FATAL_ERROR "--sdk-report on a bare build: exit code ${rc}, output '${out}'\n${err}")
endif()
# With the services file given and the packaged assets, the file and the
# linked SDK services are present.
get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
execute_process(COMMAND "${GAME}" --sdk-report --data "${WORK}/report/data" --assets "${SOURCE_DIR}/assets"
                        --services "${SOURCE_DIR}/tests/app/startup-services.json"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Services file: startup-services\\.json: OK" OR NOT out MATCHES "AppLovin MAX: OK")
  message(FATAL_ERROR "--sdk-report on the packaged assets: exit code ${rc}, output '${out}'\n${err}")
endif()
