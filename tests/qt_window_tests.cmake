# The Qt window's tests: the shared scenarios and its own, offscreen; and the driver of the Linux
# download's test.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_editor_test(qt_window_tests MAIN QtTestMain.cpp SOURCES window_scenarios.cpp qt_window_test.cpp
    LIBS editor_window demo_data Qt6::Test)
add_subdirectory(bundle)
