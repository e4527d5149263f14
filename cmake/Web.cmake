# The browser build: the game program (citypatrol.js + .wasm, the packed content file
# citypatrol.data and our page), and the headless runner for node with the scenario scripts
# as its tests.
set(citypatrol_web_page ${CMAKE_SOURCE_DIR}/web)
set(citypatrol_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(citypatrol_web_link_options -sALLOW_MEMORY_GROWTH=1)

file(GLOB citypatrol_browser_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/Browser*.cpp)
add_executable(citypatrol src/main.cpp ${citypatrol_windowed_sources} ${citypatrol_browser_sources})
target_link_libraries(citypatrol PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,cp_app> $<LINK_LIBRARY:WHOLE_ARCHIVE,cp_render>)
target_link_options(citypatrol PRIVATE ${citypatrol_web_link_options}
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=ccall
  # SDL's browser sound calls these from its JavaScript
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${citypatrol_web_page}/sdl_library_functions.json
  "SHELL:--pre-js ${citypatrol_web_page}/storage.js"
  "SHELL:--pre-js ${citypatrol_web_page}/audio.js"
  "SHELL:--js-library ${citypatrol_web_page}/pixel_ratio.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${citypatrol_font}@${citypatrol_font}"
  "SHELL:--exclude-file *.script")
set_property(TARGET citypatrol APPEND PROPERTY LINK_DEPENDS ${citypatrol_web_page}/storage.js ${citypatrol_web_page}/audio.js
  ${citypatrol_web_page}/pixel_ratio.js)
# The page, its manifest and icons beside the program, and the service worker stamped with
# the build it caches (again whenever the program or a page file changes).
file(GLOB citypatrol_icons CONFIGURE_DEPENDS ${citypatrol_web_page}/icons/*.png)
set(citypatrol_page_files ${citypatrol_web_page}/index.html ${citypatrol_web_page}/manifest.webmanifest ${citypatrol_icons})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${citypatrol_web_page}/index.html
          ${citypatrol_web_page}/manifest.webmanifest ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${citypatrol_icons} ${CMAKE_BINARY_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${citypatrol_web_page}/service-worker.js -DOUTPUT=${CMAKE_BINARY_DIR}/service-worker.js
          -DFOLDER=${CMAKE_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/web/StampServiceWorker.cmake
  DEPENDS citypatrol ${citypatrol_page_files} ${citypatrol_web_page}/service-worker.js
          ${CMAKE_SOURCE_DIR}/cmake/web/StampServiceWorker.cmake)
add_custom_target(citypatrol_page ALL DEPENDS ${CMAKE_BINARY_DIR}/service-worker.js)

# The headless runner under node: the host's files through node (scripts, traces, data
# folders, and the content folder given with --content).
add_executable(citypatrol_node src/main.cpp)
target_link_libraries(citypatrol_node PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,cp_app>)
target_link_options(citypatrol_node PRIVATE ${citypatrol_web_link_options}
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # node 20 has fetch(), which cannot read the .wasm from a path: compile it synchronously
  -sWASM_ASYNC_COMPILATION=0)

enable_testing()
file(GLOB scenarios CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.script)
foreach(script ${scenarios})
  get_filename_component(stem ${script} NAME_WE)
  add_test(NAME node.scenario.${stem}
           COMMAND ${CMAKE_COMMAND} "-DPROGRAM=node;$<TARGET_FILE:citypatrol_node>;--content;${CMAKE_SOURCE_DIR}/content"
                   -DSCRIPT=${script} -DDATA_DIR=${CMAKE_BINARY_DIR}/scenario-data/${stem}
                   -P ${CMAKE_SOURCE_DIR}/tests/RunScenario.cmake)
  set_tests_properties(node.scenario.${stem} PROPERTIES TIMEOUT 300)
endforeach()

# The page in Debian's chromium as a phone (tests/web; its npm packages come from bootstrap).
find_program(CITYPATROL_NODE node REQUIRED)
add_test(NAME browser.phone
         COMMAND ${CITYPATROL_NODE} --test --test-concurrency=1 ${CMAKE_SOURCE_DIR}/tests/web/browser.test.mjs)
set_tests_properties(browser.phone PROPERTIES TIMEOUT 1500 ENVIRONMENT "CITYPATROL_WEB_BUILD=${CMAKE_BINARY_DIR}")
