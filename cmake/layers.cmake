# The folders of src/ as layers: tronivex_layer(NAME DEP...) makes the static
# library tronivex_NAME of src/NAME/*.cpp (curl_*.cpp left out: they go into
# tronivex_http), linked to the layers it stands on, and records which folders
# its files may include: its own, its dependencies' and theirs, all the way down.
# Every build runs the layer check over every source, so an #include of a layer
# above (or beside) fails the build even where it would happen to compile.

# The check: reads the rules the layers add to its RULES property.
if(NOT TARGET tronivex_layer_check)
  add_custom_target(tronivex_layer_check
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src
            "-DRULES=$<JOIN:$<TARGET_PROPERTY:tronivex_layer_check,RULES>,|>"
            -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that no layer includes one above it"
    VERBATIM)
endif()

function(tronivex_layer name)
  set(deps ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/curl_[^/]*\\.cpp$")
  if(sources)
    add_library(tronivex_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(tronivex_${name} INTERFACE)  # headers only
    set(scope INTERFACE)
  endif()
  target_include_directories(tronivex_${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
  if(sources)
    target_compile_options(tronivex_${name} PRIVATE ${TRONIVEX_WARNINGS})
  endif()
  set(allowed ${name})
  foreach(dep IN LISTS deps)
    target_link_libraries(tronivex_${name} ${scope} tronivex_${dep})
    get_property(below GLOBAL PROPERTY TRONIVEX_LAYER_${dep})
    list(APPEND allowed ${below})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY TRONIVEX_LAYER_${name} ${allowed})
  list(JOIN allowed "," allowed_text)
  set_property(TARGET tronivex_layer_check APPEND PROPERTY RULES "${name}=${allowed_text}")
  add_dependencies(tronivex_${name} tronivex_layer_check)
endfunction()
