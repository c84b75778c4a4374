# The programs the Wine tests run (tools/windows/run-windows-tests.sh). The plug-in
# probe is built for both platforms, so that state can travel between the Linux
# and the Windows builds; the panel probe only for Windows. Included by tests/windows,
# or by the cross build's QUORVEL_WINDOWS_PROBES option (that build has no tests/).
add_executable(quorvel-plugin-probe "${CMAKE_CURRENT_LIST_DIR}/PluginProbe.cpp")
target_link_libraries(quorvel-plugin-probe PRIVATE quorvel_juce_host quorvel_aax_loader)
target_include_directories(quorvel-plugin-probe PRIVATE
    "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK"
    "${PROJECT_SOURCE_DIR}/stand-ins/vst2")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_libraries(quorvel-plugin-probe PRIVATE X11)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    add_executable(quorvel-panel-probe "${CMAKE_CURRENT_LIST_DIR}/PanelProbe.cpp")
    target_link_libraries(quorvel-panel-probe PRIVATE quorvel_panel)

    add_library(quorvel-worker-test SHARED "${CMAKE_CURRENT_LIST_DIR}/WorkerTestLibrary.cpp"
                                           "${PROJECT_SOURCE_DIR}/shared/platform/WorkerThreads.cpp"
                                           "${PROJECT_SOURCE_DIR}/shared/platform/WorkerThreadsWindows.cpp")
    target_include_directories(quorvel-worker-test PRIVATE "${PROJECT_SOURCE_DIR}/shared")
    set_target_properties(quorvel-worker-test PROPERTIES PREFIX "")
    add_dependencies(quorvel-panel-probe quorvel-worker-test)
endif()
