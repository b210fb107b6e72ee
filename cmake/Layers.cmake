# game_layer(NAME DIRS <folders...> REGISTER <function> [DEPS libs...])
# One library per layer, built from every .cpp under its folders: static,
# or shared when GAME_SHARED_LAYERS is on (the sanitizer builds, whose
# static test programs would each carry a copy of every layer).
# REGISTER names the layer's type-registration function (declared in
# "<first folder>/<Name>Types.h"), which programs linking the layer call.
function(game_layer NAME)
  cmake_parse_arguments(L "" "REGISTER;HEADER" "DIRS;DEPS" ${ARGN})
  set(_srcs)
  foreach(_dir ${L_DIRS})
    file(GLOB_RECURSE _dir_srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.cpp")
    list(APPEND _srcs ${_dir_srcs})
  endforeach()
  if(GAME_SHARED_LAYERS)
    add_library(${NAME} SHARED ${_srcs})
  else()
    add_library(${NAME} STATIC ${_srcs})
  endif()
  target_include_directories(${NAME} PUBLIC ${GAME_SOURCE_DIR}/src)
  target_link_libraries(${NAME} PUBLIC ${L_DEPS})
  target_compile_definitions(${NAME} PUBLIC GAME_ASSETS_DIR="${GAME_ASSETS_DIR}")
  set_target_properties(${NAME} PROPERTIES GAME_REGISTER "${L_REGISTER}" GAME_REGISTER_HEADER "${L_HEADER}")
endfunction()

# game_link_layers(TARGET libs...): links the layers and adds a generated
# RegisterLinkedLayers() that calls each one's type registration (tests and
# benchmarks call it from their main).
function(game_link_layers TARGET)
  set(_includes "")
  set(_calls "")
  foreach(_lib ${ARGN})
    target_link_libraries(${TARGET} PRIVATE ${_lib})
    string(APPEND _includes "#include \"$<TARGET_PROPERTY:${_lib},GAME_REGISTER_HEADER>\"\n")
    string(APPEND _calls "  $<TARGET_PROPERTY:${_lib},GAME_REGISTER>();\n")
  endforeach()
  set(_file "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_layers.cpp")
  file(GENERATE OUTPUT "${_file}" CONTENT "// Generated: the type registration of the layers ${TARGET} links.\n${_includes}\nvoid RegisterLinkedLayers() {\n${_calls}}\n")
  target_sources(${TARGET} PRIVATE "${_file}")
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
