# Adds every direct or nested folder under ROOT that has a CMakeLists.txt, shallowest first.
function(tarvex_add_modules root)
  file(GLOB_RECURSE lists RELATIVE "${CMAKE_SOURCE_DIR}" CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${root}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(dir "${l}" DIRECTORY)
    # a module's own sub-folders are its business: add only the outermost lists
    set(nested FALSE)
    foreach(added IN LISTS _tarvex_added)
      string(FIND "${dir}/" "${added}/" pos)
      if(pos EQUAL 0)
        set(nested TRUE)
      endif()
    endforeach()
    if(NOT nested)
      add_subdirectory("${dir}")
      list(APPEND _tarvex_added "${dir}")
    endif()
  endforeach()
endfunction()

# tarvex_library(NAME [DEPS ...]) builds the .cpp files of the current folder into a static library.
function(tarvex_library name)
  cmake_parse_arguments(A "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  # project libraries are linked whole, once, into each program (tarvex_link_project); a library
  # only remembers which ones it needs
  set_property(TARGET ${name} PROPERTY TARVEX_DEPS ${A_DEPS})
  target_link_libraries(${name} PUBLIC ${A_SYSTEM_DEPS})
  target_compile_definitions(${name} PUBLIC TARVEX_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
  tarvex_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY TARVEX_LIBRARIES ${name})
endfunction()

# tarvex_link_project(TARGET LIB...) links the libraries and everything they need, as whole archives
# (component classes register themselves from static initialisers, which a plain archive link drops).
function(tarvex_link_project target)
  set(result)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue t)
    if(NOT t IN_LIST result)
      list(APPEND result ${t})
      get_property(d TARGET ${t} PROPERTY TARVEX_DEPS)
      list(APPEND queue ${d})
    endif()
  endwhile()
  if(result)
    string(REPLACE ";" "," joined "${result}")
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${joined}>")
  endif()
endfunction()

# tarvex_link_everything(TARGET) links every project library, for the programs that run scenes:
# every component class of the game is then registered.
function(tarvex_link_everything target)
  get_property(libs GLOBAL PROPERTY TARVEX_LIBRARIES)
  tarvex_link_project(${target} ${libs})
endfunction()

# tarvex_test(NAME DEPS ...) builds the test_*.cpp files of the current folder into one GoogleTest
# program registered with CTest. WHOLE_GAME links every project library instead of DEPS.
function(tarvex_test name)
  cmake_parse_arguments(A "WHOLE_GAME" "" "DEPS;LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${srcs})
  if(A_WHOLE_GAME)
    # the test loads shipped scenes, which may hold any component class of the game
    tarvex_link_everything(${name})
  else()
    tarvex_link_project(${name} ${A_DEPS})
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src")
  target_compile_definitions(${name} PRIVATE TARVEX_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
                                             TARVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  tarvex_warnings(${name})
  include(GoogleTest)
  set(props ENVIRONMENT "ALSOFT_DRIVERS=null;TARVEX_HEADLESS=1")
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
