# game_layer(NAME DIR <folder> [DEPS libs...])
# One static library per layer, built from every .cpp under the folder.
# Layers register component types from static initialisers, so users link
# them whole (see game_link_layers).
function(game_layer NAME)
  cmake_parse_arguments(L "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${L_DIR}/*.cpp")
  add_library(${NAME} STATIC ${_srcs})
  target_include_directories(${NAME} PUBLIC ${GAME_SOURCE_DIR}/src)
  target_link_libraries(${NAME} PUBLIC ${L_DEPS})
  target_compile_definitions(${NAME} PUBLIC GAME_ASSETS_DIR="${GAME_ASSETS_DIR}")
endfunction()

# Links layer libraries whole, so that their type registrations are kept.
function(game_link_layers TARGET)
  foreach(_lib ${ARGN})
    # One option string per layer: CMake would fold repeated identical flags.
    target_link_options(${TARGET} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${_lib}> -Wl,--no-whole-archive")
    target_link_libraries(${TARGET} PRIVATE ${_lib})
  endforeach()
endfunction()

# game_test(NAME DIR <folder under tests/> LAYERS libs... [LIBS extra...])
function(game_test NAME)
  cmake_parse_arguments(T "" "DIR" "LAYERS;LIBS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp")
  add_executable(${NAME} ${_srcs} ${GAME_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(${NAME} PRIVATE ${GAME_SOURCE_DIR}/tests ${GAME_SOURCE_DIR}/src)
  game_link_layers(${NAME} ${T_LAYERS})
  target_link_libraries(${NAME} PRIVATE GTest::gtest GTest::gmock ${T_LIBS})
  target_compile_definitions(${NAME} PRIVATE GAME_TESTS_DIR="${GAME_SOURCE_DIR}/tests")
  gtest_discover_tests(${NAME} TEST_PREFIX "${NAME}." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
